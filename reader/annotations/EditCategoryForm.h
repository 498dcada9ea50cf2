// Form 3200, Edit Bookmark Category: one category's name and look (highlighting, text and
// background colours, underline style and colour) with a preview line drawn in them. It
// changes nothing itself: its callers fill the members, run it and write what comes back.
#pragma once

#include "PAL/textview/RegionTextView.h"
#include "PAL/textview/TextDecorator.h"
#include "content/formatters/SimpleStyleFormatter.h"
#include "content/userdata/BookmarkCategory.h"
#include "reader/annotations/AnnotationForm.h"
#include "reader/common/ComboBinding.h"

class CTextFormatter;

constexpr u16 kEditCategoryFormID = 3200;
constexpr u16 kEditCategoryOK = 3201;
constexpr u16 kEditCategoryCancel = 3202;
constexpr u16 kEditCategoryNameLength = 128;
constexpr u16 kEditCategoryMenuBar = 3213;
constexpr u16 kEditCategoryUnderline = 3207;

class CEditCategoryForm : public CAnnotationForm, public CTextDecorator {
public:
    explicit CEditCategoryForm(CAnnotationHost& host);
    ~CEditCategoryForm() override;

    void OnOpen() override;
    void OnUpdate() override;
    void Draw() override;
    bool HandleEvent(PalEvent* event) override;

    void SetPriority(u16 priority) override { m_priority = priority; }
    u16 GetPriority() override { return m_priority; }
    void DecorateWord(const u8* word, u16 offset, u16 length, u16 textPos, TextAttributes* attributes) override;

    // The name, cut to what the member holds.
    void SetName(const char* name);
    // The header written from the members: a new category's when old is null, else the old
    // one's other fields kept.
    CategoryHeader MakeHeader(const CategoryHeader* old) const;
    // The members from a stored category: its name and look, highlighting on.
    void LoadCategory(const char* name, const CategoryHeader& header);

    u8 m_bTextColour = 0;
    u8 m_bBackColour = 0;
    u16 m_nUnderlineStyle = 0;
    u8 m_bHighlight = 1;
    u8 m_bNameEditable = 1;
    u32 m_rgbText = kNoColour;
    u32 m_rgbBack = kNoColour;
    u32 m_rgbUnderline = kNoColour;
    char m_szName[kEditCategoryNameLength] = {};

private:
    void ReadCheckBoxes();
    void PickColour(u16 button);
    void ShowUnderlineStyle();

    CControlTextView m_preview;
    CComboBinding m_underline;
    u16 m_priority = 2;
    // The preview's own formatter, used when the reading form's pane lends none.
    CSimpleStyleFormatter m_ownFormatter;
};

class CEditCategoryFormPpc
    : public CPpcForm<CEditCategoryForm, PpcFormOptions{.barID = kEditCategoryMenuBar,
                                                        .comboID = kEditCategoryUnderline,
                                                        .comboEventID = kEditCategoryUnderline}> {
public:
    explicit CEditCategoryFormPpc(CAnnotationHost& host) : CPpcForm(host) {}
};

// The reading form lends the preview its first pane's formatter through this; without it,
// or when it answers null, the preview uses its own.
using PreviewFormatterSource = CTextFormatter* (*)();
void SetPreviewFormatterSource(PreviewFormatterSource source);
