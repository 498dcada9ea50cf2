// The text view's life: construction, text and formatter, resets, copying and trimming
// of the text, and the view's rectangles.
#include "PAL/textview/TextView.h"

#include <cstring>

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/gadgets/ScrollBarGadget.h"
#include "PAL/system/MemBlock.h"
#include "PAL/textview/TextDecorator.h"
#include "PAL/textview/TextFormatter.h"

// The view owns its scroll bar, made only for a nonzero id. Without one the reserved width is 0,
// so the text keeps the full bounds.
CTextView::CTextView(CPALForm* form, u16 id, u16 scrollBarID, u16 growStep)
    : CFormGadget(form, id), m_scrollBarID(scrollBarID), m_runs(growStep), m_lines(growStep),
      m_anchors(growStep), m_scrollBarWidth(scrollBarID ? kTextViewScrollBarWidth : 0)
{
    if (scrollBarID)
        m_scrollBar = new CScrollBarGadget(form, scrollBarID, this);
    InitialState(&m_endState);
}

// The text block and scroll bar go with the view; the formatter and the decorators are left to
// their owners.
CTextView::~CTextView()
{
    delete m_scrollBar;
    MemBlockFree(m_text);
}

void CTextView::Show(HWND formWindow)
{
    CFormGadget::Show(formWindow);
    if (m_scrollBar && IsScrollable(m_scrollBarID))
        m_scrollBar->Show(formWindow);
}

void CTextView::Hide(HWND formWindow)
{
    CFormGadget::Hide(formWindow);
    if (m_scrollBar)
        m_scrollBar->Hide(formWindow);
}

u32 CTextView::TextCount() const { return m_text ? MemBlockSize(m_text) : 0; }

// Drops the layout, so that lines are made again from the text's front. A full reset also frees
// the text and the style cache; a partial one keeps both. With resetState false the caller's
// m_endState survives, which TrimScrolledText needs.
void CTextView::Reset(bool full, bool resetState)
{
    // Runs must survive while cached style codes in the kept text refer to them.
    if (full || m_stateCacheCount == 0)
        m_runs.Resize(0);
    m_lines.Resize(0);
    m_anchors.Resize(0);
    m_trimmedLines = 0;
    if (full) {
        MemBlockFree(m_text);
        m_text = nullptr;
        m_textCapacity = 0;
        m_stateCacheCount = 0;
        m_pushDepth = 0;
    }
    m_layoutComplete = 0;
    m_paragraphStart = 1;
    m_topLine = 0;
    if (resetState)
        InitialState(&m_endState);
    m_neededWidth = m_widestLine = m_sizeEstimate = 0;
}

// Takes ownership of the block on success. The old text is dropped before the size check, so a
// refused block leaves the view empty; a null block empties it too and returns true.
bool CTextView::SetText(void* block)
{
    Reset(true, true);
    if (block && MemBlockSize(block) > kTextViewMaxBytes)
        return false;
    m_text = static_cast<u8*>(block);
    // The text always ends with a NUL, so that a decorator looking at the bytes behind a
    // word stops there: a block without one gets it added, or at the limit its last byte.
    if (const u32 count = TextCount(); count > 0 && m_text[count - 1] != 0) {
        if (count < kTextViewMaxBytes) {
            // If this allocation fails, the last byte of the block gives way to the NUL, as it
            // does at the limit.
            if (u8* ended = static_cast<u8*>(MemBlockNew(count + 1))) {
                std::memcpy(ended, m_text, count);
                MemBlockFree(m_text);
                m_text = ended;
            }
        }
        m_text[TextCount() - 1] = 0;
    }
    m_textCapacity = TextCount();
    ComputeTextRect(&m_textRect);
    return true;
}

// Drops the text as well, so a formatter has to be set before the text it is to expand.
void CTextView::SetFormatter(CTextFormatter* formatter)
{
    m_formatter = formatter;
    Reset(true, true);
    ComputeTextRect(&m_textRect);
}

void CTextView::SetTextSize(u32 size)
{
    Reset(false, true);
    m_textSize = size;
    ComputeTextRect(&m_textRect);
}

bool CTextView::AddListener(CTextDecorator* decorator)
{
    // Ascending priority, a newcomer before its equals; a decorator stands once.
    u32 position = m_decorators.Count();
    for (u32 i = 0; i < m_decorators.Count(); ++i) {
        if (m_decorators[i] == decorator)
            return true;
        if (position == m_decorators.Count() && m_decorators[i]->GetPriority() >= decorator->GetPriority())
            position = i;
    }
    return m_decorators.Insert(position, decorator);
}

void CTextView::RemoveListener(CTextDecorator* decorator)
{
    for (u32 i = 0; i < m_decorators.Count(); ++i) {
        if (m_decorators[i] == decorator) {
            m_decorators.Remove(i);
            return;
        }
    }
}

// Copies what there is from offset on, at most length bytes, and adds no NUL: with 100 bytes of
// text, offset 90 and length 20 copy 10. An offset at or behind the end copies nothing and returns
// false.
bool CTextView::CopyText(char* dest, u16 offset, u16 length) const
{
    const u32 count = TextCount();
    if (offset >= count)
        return false;
    const u32 n = count - offset < length ? count - offset : length;
    std::memcpy(dest, m_text + offset, n);
    return true;
}

// Gives up lines from the front of the text. Small amounts are only counted in m_trimmedLines; the
// bytes are moved once at least 4096 can go. *outAnchor receives the last mark before the cut, or
// 0xFFFF.
void CTextView::TrimScrolledText(u16 lines, u16 noAnchor, u16* outAnchor)
{
    if (lines == 0)
        return;
    // Lines counted by earlier calls are still in the array, so the new ones are added to them.
    const u32 target = static_cast<u32>(m_trimmedLines) + lines;
    const u16 savedTop = m_topLine;
    while (m_lines.Count() <= target && !m_layoutComplete && m_text) {
        const u32 before = m_lines.Count();
        // Layout works onward from the top line, so the top is moved to the last known line to get
        // more. A round that adds no line ends the loop.
        m_topLine = before ? static_cast<u16>(before - 1) : 0;
        Layout(nullptr, nullptr);
        if (m_lines.Count() == before)
            break;
    }
    m_topLine = savedTop;
    // The text ends before the target line, so nothing would remain: text and layout are dropped,
    // and *outAnchor is not written.
    if (m_lines.Count() <= target) {
        Reset(true, true);
        return;
    }
    if (outAnchor) {
        *outAnchor = 0xFFFF;
        if (noAnchor == 0)
            for (const TextAnchor& anchor : m_anchors)
                if (anchor.line < target)
                    *outAnchor = anchor.id;
    }
    // Signed: a line starting at the text's front gives a negative cut, never a wrapped one.
    const i32 cut = static_cast<i32>(m_lines[target].offset) - 2;
    if (cut < 4096) {
        m_trimmedLines = static_cast<u16>(target);
        return;
    }
    const TextRunStyle restart = m_runs[m_lines[target].run];
    const u8 code = CacheState(&restart);
    // A full cache has no code for the line's style: the text stays whole.
    if (code == kStateCacheFull) {
        m_trimmedLines = static_cast<u16>(target);
        return;
    }
    const u32 count = TextCount();
    std::memmove(m_text, m_text + cut, count - cut);
    MemBlockSetSize(m_text, count - cut);
    // These two bytes overwrite the end of the trimmed part and bring back the style the target
    // line began with.
    m_text[0] = '$';
    m_text[1] = static_cast<u8>(kCachedStyleBase + code);
    // Set before the Reset, which is told to keep it. That Reset also returns m_trimmedLines to 0,
    // as the counted lines are now really gone.
    m_endState = restart;
    Reset(false, false);
    ComputeTextRect(&m_textRect);
}

// Averages each of the three low bytes; the top byte comes out 0. Halving before adding drops the
// odd bits, so 255 with 255 gives 254.
u32 CTextView::BlendRGB(const u32* a, const u32* b)
{
    u32 out = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        out |= (((*a >> shift) & 0xFF) / 2 + ((*b >> shift) & 0xFF) / 2) << shift;
    return out;
}

// Takes the bounds anew from the adaptor, or keeps the present ones without it, and passes them
// through the drawing services' coordinate adjustment.
void CTextView::Update()
{
    PalRect bounds = m_bounds;
    if (Adaptor())
        Adaptor()->GetBounds(Form() ? Form()->GetSafeHwnd() : HWND(), &bounds);
    if (CUiServices* ui = UiServices()) {
        i16 values[4] = {bounds.x, bounds.y, bounds.width, bounds.height};
        ui->AdjustCoordinates(3, 4, values);
        bounds = PalRect{values[0], values[1], values[2], values[3]};
    }
    const bool widthChanged = bounds.width != m_bounds.width;
    m_bounds = bounds;
    // Line breaks depend on the width alone, so a change of height or position keeps the lines.
    if (widthChanged)
        Reset(false, true);
    ComputeTextRect(&m_textRect);
    m_scrollBarRect = PalRect{static_cast<i16>(m_bounds.x + m_bounds.width - kTextViewScrollBarWidth), m_bounds.y,
                              static_cast<i16>(kTextViewScrollBarWidth), m_bounds.height};
}

bool CTextView::IsScrollable(u16) { return !FitsInHeight(static_cast<u16>(m_bounds.height), nullptr, nullptr); }

// The full bounds are written first. When out is m_textRect, it therefore has its full width while
// IsScrollable tests the height. Only a text that does not fit then gives up the bar's width: 200
// becomes 186.
void CTextView::ComputeTextRect(PalRect* out)
{
    *out = m_bounds;
    if (m_text && m_formatter && m_scrollBarWidth && IsScrollable(m_scrollBarID))
        out->width = static_cast<i16>(out->width - m_scrollBarWidth);
}
