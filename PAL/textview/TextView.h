// The text view gadget: markup text laid out lazily in lines of styled runs, drawn with
// word decorations, its text expanded tag by tag through a content formatter.
#pragma once

#include "PAL/ApplicationLib/FormGadget.h"
#include "PAL/gadgets/ScrollSource.h"
#include "PAL/system/GrowArray.h"
#include "PAL/textview/TextFontMetrics.h"
#include "PAL/textview/TextLine.h"
#include "PAL/textview/TextRunStyle.h"

class CTextFormatter;
class CTextDecorator;
class CScrollBarGadget;

// Bytes a text block may hold, its NUL included.
constexpr u32 kTextViewMaxBytes = 60000;
constexpr u16 kTextViewScrollBarWidth = 14;
constexpr u8 kStyleStackDepth = 55;
// The first byte of a cached-style code; CacheState's answer when the cache is full.
constexpr u8 kCachedStyleBase = 200;
constexpr u8 kStateCacheFull = 200;
// Posted for a pen-down in the view: data u16 gadget id, i16 x, i16 y (form coordinates).
constexpr u32 textViewTapEvent = 0x61F4;
struct TextViewTap {
    u16 viewID;
    i16 x, y;
};
TextViewTap ReadTextViewTap(const PalEvent& event);
// The event that carries the tap, and the same added to the queue.
PalEvent MakeTextViewTapEvent(const TextViewTap& tap);
bool PostTextViewTap(const TextViewTap& tap);

// The formatter's side (CTextFormatter::ExpandTag), as the view calls it:
//  - with no text, for the formatter's own initial text: tag and outConsumed null,
//    ioEstimate at the view's estimate, textPos 0. Every formatter takes this call; one
//    without an initial text returns null, and the view stays empty;
//  - for a tag: tag at the letter behind "$@", with at least that letter before the text's
//    closing NUL (the formatter reads no further than that NUL), outConsumed and ioEstimate at
//    the view's own counters, textPos the offset of the "$".
// The formatter must not call back into the view while it expands (set its text, lay it out).
//
// What may move: every call that may lay out or expand replaces the text block
// (an expansion reallocates it) and grows the line, run and anchor arrays (which moves
// their elements): Layout, LayoutAll, FitsInHeight, IsScrollable, GetLineCount,
// GetVisibleLineCount, GetMax, GetPageSize, GetTopLineHeight, TotalHeight, FindAnchor,
// HitTest, ScrollBy, ScrollToAnchor, ScrollToEnd, Draw, RedrawIfDirty, Update, Show,
// ComputeTextRect, SetTextSize and TrimScrolledText (which also moves the text's bytes);
// SetText, SetFormatter and Reset free the text. Text(), Lines(), Runs() and Anchors() and
// what they point at are good only until the next such call: keep offsets and line indexes
// across them, never pointers or references.
class CTextView : public CFormGadget, public CScrollSource {
public:
    CTextView(CPALForm* form, u16 id, u16 scrollBarID, u16 growStep);
    ~CTextView() override;

    void Update() override;
    void Draw() override;
    void Close() override { Reset(true, false); }
    // A pen-down in the view on the active form posts a tap event.
    bool HandleEvent(PalEvent* event) override;
    // The scroll bar is shown only while there is something to scroll.
    void Show(HWND formWindow) override;
    void Hide(HWND formWindow) override;

    // The scroll source of the view's own scroll bar (the bar's id is not used).
    void ScrollBy(i16 delta, u16 scrollBarID = 0) override;
    bool ScrollByEvent(const PalEvent*, i16, u16) override { return false; }
    void GetScrollBarBounds(PalRect* out, u16) override { *out = m_scrollBarRect; }
    bool IsScrollable(u16 scrollBarID = 0) override;
    bool IsShown(u16) override { return IsShownOnForm(); }
    i16 GetValue(u16) override { return static_cast<i16>(m_topLine); }
    void SetValue(i16 value, u16) override { m_topLine = static_cast<u16>(value); }
    i16 GetMin(u16) override { return 0; }
    i16 GetMax(u16 scrollBarID = 0) override;
    i16 GetPageSize(u16 scrollBarID = 0) override;
    // For drawing done around the view's own (a text selection): a changed pair asks for
    // one redraw, which RedrawIfDirty then does.
    void MarkDirtyIfChanged(u16 oldStart, u16 oldEnd, u16 newStart, u16 newEnd);
    void RedrawIfDirty();
    // Nothing for 0xFFFF or a mark that does not occur.
    void ScrollToAnchor(u16 id);
    void ScrollToEnd();

    // A block of more than 60000 bytes is refused (the caller keeps it).
    bool SetText(void* block);
    void SetFormatter(CTextFormatter* formatter);
    CTextFormatter* Formatter() const { return m_formatter; }
    void SetTextSize(u32 size);
    void Reset(bool full, bool resetState);
    bool CopyText(char* dest, u16 offset, u16 length) const;
    void TrimScrolledText(u16 lines, u16 noAnchor, u16* outAnchor);
    // The decorators are not owned.
    bool AddListener(CTextDecorator* decorator);
    void RemoveListener(CTextDecorator* decorator);

    void Layout(TextAnchor* key, u8* found);
    void LayoutAll();
    bool FitsInHeight(u16 maxHeight, u16* outHeight, u16* outNeededWidth);
    u16 GetLineCount();
    u16 GetVisibleLineCount(bool fullOnly);
    u16 HeightBetween(u16 a, u16 b) const;
    bool FindAnchor(u16 id, u16* outLine, u16* outOffset);
    u16 TotalHeight();
    u16 GetTopLineHeight();
    void ComputeTextRect(PalRect* out);

    static u32 BlendRGB(const u32* a, const u32* b);

    // The word under a point (x in the low 16 bits, y in the high, form coordinates): true
    // with its offset on a word or the gap after it; else false with the offset before or
    // behind the words there. outRect = {x, y, width, height} of the word passed last;
    // outChars = the bytes up to the point.
    bool HitTest(u32 point, u16* outOffset, i16 outRect[4], u16* outChars);
    // The word at offset, its pieces between style codes joined, each word with a NUL.
    bool GetWordAt(u16 offset, char* out, u16 size) const;
    u16 HitWordLength() const { return m_hitWordLength; }
    // Up to maxWords words of the word runs from the word at offset on, split at
    // punctuation, in a new word block (u16 size, u16 language, u16 word count, the words
    // with single spaces, NUL) that the caller frees. False on a run that holds no words.
    bool ExtractWordAt(u16 offset, u16 maxWords, u8** out);

    // What the layout and drawing tests and the scrolling code read; see above for how long
    // each stays valid.
    const u8* Text() const { return m_text; }
    u32 TextCount() const;
    const GrowArray<TextLine>& Lines() const { return m_lines; }
    const GrowArray<TextAnchor>& Anchors() const { return m_anchors; }
    const GrowArray<TextRunStyle>& Runs() const { return m_runs; }
    const TextRunStyle& EndState() const { return m_endState; }
    u8 LayoutComplete() const { return m_layoutComplete; }
    u16 NeededWidth() const { return m_neededWidth; }
    u16 WidestLine() const { return m_widestLine; }
    u16 TopLine() const { return m_topLine; }
    void SetTopLine(u16 line) { m_topLine = line; }
    const PalRect& Bounds() const { return m_bounds; }
    CScrollBarGadget* ScrollBar() const { return m_scrollBar; }
    u16 ScrollBarID() const { return m_scrollBarID; }
    void SetBackground(u32 colour) { m_background = colour; }
    // How a scroll down shows: 0 at once, 1 smooth, 2 wrap (the drawing services' effects).
    void SetScrollEffect(u32 mode) { m_scrollEffect = mode; }
    u32 ScrollEffect() const { return m_scrollEffect; }

    u32 ApplyStyleLetter(TextRunStyle* state, u8 letter, u16 textPos, u8* letterInText);
    u8 CacheState(const TextRunStyle* state);
    u16 FindOrAddRun(const TextRunStyle* state);
    void ApplyRunToDrawState(const TextRunStyle* state, u32 changes);
    void InitialState(TextRunStyle* out);

protected:
    u16 m_scrollBarID;
    CScrollBarGadget* m_scrollBar = nullptr;
    u8 m_redrawPending = 0;
    GrowArray<CTextDecorator*> m_decorators{10};
    u16 m_hitWordLength = 0;
    // While a line's words are placed: each visible word's x, width and direction, and the
    // shift each is drawn with.
    struct WordPlace {
        i32 x;
        i32 width;
        bool rightToLeft;
    };
    bool m_placingWords = false;
    GrowArray<WordPlace> m_wordPlaces{32};
    GrowArray<i32> m_wordShifts{32};
    CTextFormatter* m_formatter = nullptr;
    u32 m_textSize = 1;
    GrowArray<TextRunStyle> m_runs;
    GrowArray<TextLine> m_lines;
    u8* m_text = nullptr;
    // Bytes the text block holds, its count and the room that expansions grow into.
    u32 m_textCapacity = 0;
    u8 m_layoutComplete = 0;
    u8 m_paragraphStart = 1;
    u16 m_topLine = 0;
    TextRunStyle m_endState{};
    u16 m_neededWidth = 0;
    u16 m_widestLine = 0;
    u16 m_sizeEstimate = 0;
    GrowArray<TextAnchor> m_anchors;
    u32 m_dcTextColour = 0, m_dcBackColour = 0, m_dcForeColour = 0;
    u32 m_runTextColour = 0, m_runBackColour = 0;
    PalRect m_bounds;
    PalRect m_scrollBarRect;
    i16 m_scrollBarWidth;
    PalRect m_textRect;
    u8 m_pushStack[kStyleStackDepth] = {};
    u8 m_pushDepth = 0;
    u16 m_stateCache[kStyleStackDepth] = {};
    u8 m_stateCacheCount = 0;
    u32 m_background = 0xFFFFFF;
    u32 m_scrollEffect = 0;
    u16 m_trimmedLines = 0;

private:
    TextFontMetrics m_fontMetrics;

    // The metrics of the font selected last, which follow every style change.
    TextFontMetrics::Metrics FontMetrics() { return m_fontMetrics.Current(UiServices()); }
    // Gets the formatter's initial text when the view has none; false when there is none.
    bool EnsureText();
    // Lays out from the top line until the key's mark is found, the text ends, or the
    // lines from the top reach heightBound pixels.
    void LayoutUntil(TextAnchor* key, u8* found, u32 heightBound);
    i32 LineStartX(const TextRunStyle& state, u8 paragraphStart) const;
    // Never below 0: a view narrower than its margins still places a word on each line.
    i32 AvailableWidth(const TextRunStyle& state, i32 x0) const;
    u16 EstimateLineCount() const;
    void MergeStyle(TextRunStyle* state, const u8* style, u16 fontClass, u32* changes);
    // Splices the expansion of the tag whose "$" is at tagOffset into the text; false when
    // the text was ended there instead.
    bool ExpandTagAt(u32 tagOffset, u32 letterOffset);
    void EndTextAt(u32 offset);
    void LayoutLine(TextLine* line, TextRunStyle* state, TextAnchor* key, u8* found);
    void TakeInHeight(TextLine* line, const TextRunStyle& state);
    // Takes the break code at pos, and its partner when a line and a paragraph break stand
    // together (put in paragraph-first order); returns the offset behind them.
    u32 TakeBreakCodes(u32 pos);
    // Whether the break at pos is a line break that the style turns into a space.
    bool BreakActsAsSpace(u32 pos, const TextRunStyle& state) const;
    // Prepares the text area by the scroll mode (erase, or move by dy and erase the rest),
    // draws the lines from `first` at y, before line `end` and down to the bottom, and
    // updates the scroll bar.
    void DrawLinesFrom(u32 first, u32 end, i32 y, u16 mode, i16 dy);
    // areaErased: the whole text area was just erased in the background colour, so a line
    // box of that colour needs no second pass.
    void DrawTextLine(i16 y, u16 line, TextRunStyle* state, bool areaErased);
    void DrawTextLineInOrder(i16 y, u16 line, TextRunStyle* state, bool areaErased);
    // The shift of each word of a line holding right-to-left words, whose words are placed
    // right to left within each run of them; empty for any other line.
    void PlaceRightToLeftWords(i16 y, u16 line, const TextRunStyle& state);
    static bool IsRightToLeftWord(const TextRunStyle& state, const u8* text, u32 length);
    // A point on a word seen elsewhere than it lies in stored order, moved onto it there; the
    // word's shift in *wordShift (0 for a point on no such word).
    i32 StoredOrderX(i32 x, i32* wordShift) const;
    bool HitTestLine(u16 line, i32 y, TextRunStyle* state, i32 x, u16* outOffset, i16 outRect[4], u16* outChars);
    void PostTapEvent(i16 x, i16 y);
    void SetDrawColours(u32 text, u32 back);
    void SetFore(u32 colour);
};
