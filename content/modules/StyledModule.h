// The base of the module kinds that may carry their own fonts (tags 24 and 17) and style
// sheets (tag 19).
#pragma once

#include "content/modules/ContentModule.h"
#include "content/modules/FontTableSection.h"
#include "content/modules/StyleSheetSection.h"

class CStyledModule : public CContentModule {
public:
    CStyledModule();

    // Null while the section is absent; made on first request and kept until Clear.
    CFontFactory* GetFontTable() override;
    CStyleProvider* GetStyleProvider() override;

    FontTableSection& Fonts() { return m_fonts; }
    StyleSheetSection& StyleSheets() { return m_styles; }

protected:
    ~CStyledModule() = default;

    static constexpr std::uint16_t kFontTag = 24;
    static constexpr std::uint16_t kOldFontTag = 17;
    static constexpr std::uint16_t kStyleTag = 19;

    // Loads a font or style section; false when it fails or the tag is none of theirs.
    bool LoadStyledSection(std::uint16_t tag, std::uint16_t& record);
    void ClearStyledSections();

    FontTableSection m_fonts;
    StyleSheetSection m_styles;
};
