// Style letters of the text view: pushes, pops and cached codes rewritten in the text,
// style records merged into the run style, and the run style put into the draw state.
#include <cstring>

#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/FontRequest.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/textview/TextFormatter.h"
#include "PAL/textview/TextView.h"

namespace {

// The style record comes from the formatter in native order; fields are read by copy.
u16 ReadU16(const u8* style, int offset)
{
    u16 v;
    std::memcpy(&v, style + offset, sizeof v);
    return v;
}
i16 ReadI16(const u8* style, int offset) { return static_cast<i16>(ReadU16(style, offset)); }
u32 ReadU32(const u8* style, int offset)
{
    u32 v;
    std::memcpy(&v, style + offset, sizeof v);
    return v;
}

// The run flags and the language follow the record proper as two 16-bit values at offsets 78 and
// 80, so MergeStyle reads 82 bytes from the pointer it is given.
constexpr int kStyleRecordSize = 78;

}  // namespace

// Equal styles share one index, so CacheState can compare runs by number alone.
u16 CTextView::FindOrAddRun(const TextRunStyle* state)
{
    for (u32 i = 0; i < m_runs.Count(); ++i)
        if (m_runs[i] == *state)
            return static_cast<u16>(i);
    // A run table that cannot grow any more shares its first run.
    if (m_runs.Count() >= 0xFFFF || !m_runs.Append(*state))
        return 0;
    return static_cast<u16>(m_runs.Count() - 1);
}

// Slots are filled in order and none is given a new run here. ApplyStyleLetter writes slot numbers
// into the text as codes, so a slot has to keep its run as long as such codes stand there.
u8 CTextView::CacheState(const TextRunStyle* state)
{
    const u16 run = FindOrAddRun(state);
    for (u8 k = 0; k < m_stateCacheCount; ++k)
        if (m_stateCache[k] == run)
            return k;
    if (m_stateCacheCount == kStyleStackDepth)
        return kStateCacheFull;
    m_stateCache[m_stateCacheCount] = run;
    return m_stateCacheCount++;
}

// Changes the state as the letter asks and returns the kChange bits to apply. With letterInText
// given, pushes and pops are rewritten so that a later pass needs no stack: if the style before
// 'B' went into slot 2, 'B' becomes 'b' and its '<' becomes kCachedStyleBase + 2. With null the
// text stays as it is, though the stack and the cache still move.
u32 CTextView::ApplyStyleLetter(TextRunStyle* state, u8 letter, u16 textPos, u8* letterInText)
{
    if (letter == '<') {
        // A pushed style that found the cache full has no code: it pops to the base style.
        if (m_pushDepth > 0 && m_pushStack[m_pushDepth - 1] < m_stateCacheCount) {
            const u8 k = m_pushStack[--m_pushDepth];
            if (letterInText)
                *letterInText = static_cast<u8>(kCachedStyleBase + k);
            *state = m_runs[m_stateCache[k]];
            // The whole state was replaced without a comparison, so everything counts as changed.
            return kChangeAll;
        }
        // The entry without a code is still taken off, so that outer pushes meet their own pops.
        // On an empty stack there is nothing to take off.
        if (m_pushDepth > 0)
            --m_pushDepth;
        letter = '0';
        if (letterInText)
            *letterInText = letter;
    } else if (letter >= kCachedStyleBase) {
        const u8 k = static_cast<u8>(letter - kCachedStyleBase);
        if (k < m_stateCacheCount) {
            *state = m_runs[m_stateCache[k]];
            return kChangeAll;
        }
        // A code whose slot is not filled is looked up as the letter n, while the text keeps the
        // code.
        letter = 'n';
    } else if (letter >= 'A' && letter <= 'Z') {
        letter = static_cast<u8>(letter - 'A' + 'a');
        if (letterInText)
            *letterInText = letter;
        // The matching pop has to bring back the style before this letter, so it is cached before
        // the letter's own style is merged below.
        const u8 k = CacheState(state);
        if (m_pushDepth < kStyleStackDepth)
            m_pushStack[m_pushDepth++] = k;
    }
    // Cached codes and pops to a cached style have returned by now. Without a formatter the other
    // letters leave the state unchanged.
    if (!m_formatter)
        return 0;
    u16 fontClass = 0;
    const u8* style = m_formatter->StyleForLetter(letter, &fontClass, textPos);
    if (!style)
        return 0;
    u32 changes = 0;
    MergeStyle(state, style, fontClass, &changes);
    return changes;
}

// Lays a record over the state. Most fields count only if their own mark and the mark of their
// group are set, so unmarked ones keep what earlier letters gave them. Bits are added to changes,
// none is cleared.
void CTextView::MergeStyle(TextRunStyle* state, const u8* style, u16 fontClass, u32* changes)
{
    CUiServices* ui = UiServices();
    auto adjust = [ui](i16 value) {
        if (ui)
            ui->AdjustCoordinates(3, 1, &value);
        return value;
    };
    // These two have no mark, so each merged record replaces them.
    state->runFlags = ReadU16(style, kStyleRecordSize);
    state->language = ReadU16(style, kStyleRecordSize + 2);
    if (fontClass != 0 && fontClass != state->fontClass) {
        state->fontClass = fontClass;
        *changes |= kChangeFont;
    }
    if (style[0])
        state->hidden = style[1];
    bool backSet = false;
    // This mark covers offsets 4 to 41: with zero here the colours, font, rise and line fields are
    // skipped whatever their own marks say.
    if (ReadU16(style, 2)) {
        if (ReadU16(style, 4)) {
            state->textColour = ReadU32(style, 6);
            *changes |= kChangeTextColour;
        }
        if (ReadU16(style, 10)) {
            state->backColour = ReadU32(style, 12);
            backSet = true;
            *changes |= kChangeBackColour;
        }
        if (ReadU16(style, 16)) {
            // In the font group zero means "keep": a record cannot set the id, the step or the
            // flag word to zero.
            if (u16 id = ReadU16(style, 18)) {
                state->fontId = id;
                *changes |= kChangeFont;
            }
            if (u16 step = ReadU16(style, 20)) {
                state->sizeStep = step;
                *changes |= kChangeFont;
            }
            // The top four bits choose the operation, the low twelve are its operand. On font
            // flags 0x002, 0x2001 gives 0x003, 0x3003 gives 0x001, 0x4002 gives 0 and 0x0001
            // replaces them with 0x001.
            if (u16 flags = ReadU16(style, 22)) {
                const u16 v = flags & 0x0FFF;
                switch (flags & 0xF000) {
                case 0x2000: state->fontFlags |= v; break;
                case 0x3000: state->fontFlags ^= v; break;
                case 0x4000: state->fontFlags &= static_cast<u16>(~v); break;
                default: state->fontFlags = v; break;
                }
                *changes |= kChangeFont;
            }
        }
        // The byte is signed, so 0xFE is -2 before the adjustment. The result is narrowed to eight
        // bits again.
        if (style[24])
            state->rise = static_cast<std::int8_t>(adjust(static_cast<std::int8_t>(style[25])));
        if (ReadU16(style, 26)) {
            if (u16 position = ReadU16(style, 28))
                state->linePosition = position;
            if (style[30])
                state->lineWordsOnly = style[31];
            if (u16 lineStyle = ReadU16(style, 32))
                state->lineStyle = lineStyle;
            if (ReadU16(style, 34)) {
                state->lineColour = ReadU32(style, 36);
                *changes |= kChangeLineColour;
            }
            if (style[40]) {
                state->lineInTextColour = style[41];
                *changes |= kChangeLineInText;
            }
        }
    }
    if (ReadU16(style, 42)) {
        if (ReadU16(style, 44)) {
            // The paragraph colour also becomes the run's background, unless this same record set
            // a background of its own above.
            state->paraColour = ReadU32(style, 46);
            if (!backSet)
                state->backColour = state->paraColour;
            *changes |= kChangeParaColour | kChangeBackColour;
        }
        if (style[50])
            state->breaksAsSpaces = style[51];
    }
    if (ReadU16(style, 52)) {
        if (ReadU16(style, 54))
            state->paraValueA = adjust(ReadI16(style, 56));
        if (ReadU16(style, 58))
            state->paraValueB = adjust(ReadI16(style, 60));
    }
    if (u16 alignment = ReadU16(style, 62))
        state->alignment = alignment;
    // Each margin has a mark beside its value, so zero can be set as a margin; for the alignment
    // above, zero means "keep".
    if (ReadU16(style, 64)) {
        if (ReadU16(style, 66))
            state->leftMargin = adjust(ReadI16(style, 68));
        if (ReadU16(style, 70))
            state->rightMargin = adjust(ReadI16(style, 72));
        if (ReadU16(style, 74))
            state->firstIndent = adjust(ReadI16(style, 76));
    }
}

void CTextView::InitialState(TextRunStyle* out)
{
    *out = TextRunStyle{};
    if (!m_formatter)
        return;
    // The background goes in before the base style, so that colours in style '0' win over it.
    out->paraColour = out->backColour = m_background;
    ApplyStyleLetter(out, '0', 0, nullptr);
}

void CTextView::ApplyRunToDrawState(const TextRunStyle* state, u32 changes)
{
    // Only flagged properties are looked at, so a caller that draws with an unknown draw state has
    // to pass all the bits.
    if (changes & kChangeFont) {
        if (CUiServices* ui = UiServices()) {
            // Sizes count from step 1; a run that sets no size takes the normal one (index 2),
            // so a style sheet without sizes follows the reader's text size.
            u16 step = state->sizeStep ? state->sizeStep : 3;
            if (step > kFontSizeCount)
                step = kFontSizeCount;
            // The reader's text size moves the step by one and stays within 1 to kFontSizeCount. A
            // run without a size starts at 3: with m_textSize 0 it becomes step 2, index 1.
            if (m_textSize == 0 && step >= 2)
                --step;
            else if (m_textSize == 2 && step < kFontSizeCount)
                ++step;
            // Family and variant outside the font cache are left at the default.
            const bool familyKnown = state->fontId >= 1 && state->fontId <= kFontFamilyCount;
            const bool variantKnown = state->fontClass >= 1 && state->fontClass <= kFontVariantCount;
            const FontSpec spec{static_cast<u16>(familyKnown ? state->fontId - 1 : 0),
                                static_cast<u16>(variantKnown ? state->fontClass - 1 : 0), static_cast<u16>(step - 1),
                                static_cast<u16>((state->fontFlags & 1) + 2 * ((state->fontFlags >> 1) & 1))};
            // The choice is noted only after SelectFont was called, so without UI services nothing
            // is noted and a later call tries again.
            if (!m_fontMetrics.IsSelected(spec)) {
                ui->SelectFont(&spec);
                m_fontMetrics.Selected(spec);
            }
        }
    }
    // m_dcTextColour mirrors the colour last set, which saves a call when runs share it. Code that
    // sets the colour elsewhere must keep the mirror in step.
    if ((changes & kChangeTextColour) && state->textColour != m_dcTextColour) {
        m_dcTextColour = m_runTextColour = state->textColour;
        WinSetTextColor(state->textColour);
    }
    if ((changes & kChangeBackColour) && state->backColour != m_dcBackColour) {
        m_dcBackColour = m_runBackColour = state->backColour;
        WinSetBackColor(state->backColour);
    }
}
