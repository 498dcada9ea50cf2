// The formatter of the explorer form's texts: style letters of sheet 7, English words.
#pragma once

#include "PAL/textview/TextFormatter.h"
#include "content/formatters/SheetStyle.h"

class CExplorerStyleFormatter : public CTextFormatter {
public:
    CExplorerStyleFormatter() = default;
    virtual ~CExplorerStyleFormatter() = default;
    CExplorerStyleFormatter(const CExplorerStyleFormatter&) = delete;
    CExplorerStyleFormatter& operator=(const CExplorerStyleFormatter&) = delete;

    void* ExpandTag(const u8*, u16*, u16*, u16) override { return nullptr; }
    // 'i' picks entry 2 with the display preferences applied; any other letter entry 0
    // as it stands, in font class 1.
    const u8* StyleForLetter(u8 letter, u16* fontClass, u16 textPos) override;
    LocationRecord* LinkAt(CTextView*, u32*) override { return nullptr; }

private:
    VerseStyleGroup m_currentStyle{};
};
