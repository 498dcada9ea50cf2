// The formatter of the Activate Books list: style letters a to g of sheet 7 under the display
// preferences, no tags and no links.
#pragma once

#include "PAL/textview/TextFormatter.h"
#include "content/formatters/VerseFormatter.h"

class CBookListStyleFormatter : public CTextFormatter {
public:
    CBookListStyleFormatter() = default;
    virtual ~CBookListStyleFormatter() = default;
    CBookListStyleFormatter(const CBookListStyleFormatter&) = delete;
    CBookListStyleFormatter& operator=(const CBookListStyleFormatter&) = delete;

    void* ExpandTag(const u8*, u16*, u16*, u16) override { return nullptr; }
    // Letters a to g pick entries 0 to 6; '0' and any other letter entry 0 in font class 1.
    const u8* StyleForLetter(u8 letter, u16* outFontClass, u16 textPos) override;
    LocationRecord* LinkAt(CTextView*, u32*) override { return nullptr; }

private:
    VerseStyleGroup m_currentStyle{};
};
