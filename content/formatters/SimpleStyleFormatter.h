// The formatters of the program's own markup texts (labels, help, popups, lists): style
// letters of sheet 4, no tags; the popup variant also answers every tap with its one link.
#pragma once

#include "PAL/textview/TextFormatter.h"
#include "content/formatters/SheetStyle.h"

class CSimpleStyleFormatter : public CTextFormatter {
public:
    CSimpleStyleFormatter() = default;
    virtual ~CSimpleStyleFormatter() = default;
    CSimpleStyleFormatter(const CSimpleStyleFormatter&) = delete;
    CSimpleStyleFormatter& operator=(const CSimpleStyleFormatter&) = delete;

    void* ExpandTag(const u8*, u16*, u16*, u16) override { return nullptr; }
    // Letters b, g, i and r pick entries 2, 3, 1 and 4 with the display preferences
    // applied; 'h' entry 0 in the Hebrew font (class 2); '0' and any other letter entry 0 as it stands,
    // in font class 1.
    const u8* StyleForLetter(u8 letter, u16* fontClass, u16 textPos) override;
    LocationRecord* LinkAt(CTextView*, u32*) override { return nullptr; }

protected:
    VerseStyleGroup m_currentStyle{};
};

class CPopupLinkFormatter : public CSimpleStyleFormatter {
public:
    CPopupLinkFormatter() = default;
    ~CPopupLinkFormatter() override;

    // Takes ownership of the record (null clears); the stored one is freed unless it is
    // the same record.
    void SetLink(LocationRecord* link);
    LocationRecord* GetLink() const { return m_link; }
    // A new copy of the link that the caller owns; null without a link.
    LocationRecord* LinkAt(CTextView* view, u32* point) override;

private:
    LocationRecord* m_link = nullptr;
};
