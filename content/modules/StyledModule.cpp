// The font and style sections every styled module kind loads beside its own.
#include "content/modules/StyledModule.h"

#include "content/modules/ModuleFontFactory.h"
#include "content/modules/ModuleStyleProvider.h"

CStyledModule::CStyledModule()
{
    // The sections are built without an owner, so each is given this module before anything can be
    // loaded.
    m_fonts.Init(this);
    m_styles.Init(this);
}

CFontFactory* CStyledModule::GetFontTable() { return m_fonts.IsPresent() ? m_fonts.GetFontFactory() : nullptr; }

CStyleProvider* CStyledModule::GetStyleProvider()
{
    return m_styles.IsPresent() ? m_styles.GetStyleProvider() : nullptr;
}

// `record` is passed on to the section that owns the tag, which may move it; an unknown tag leaves
// it alone.
bool CStyledModule::LoadStyledSection(std::uint16_t tag, std::uint16_t& record)
{
    switch (tag) {
    case kFontTag:
        return m_fonts.Load(&record);
    case kOldFontTag:
        // The old font tag is only validated, through the same section object that loads the newer
        // one.
        return m_fonts.Validate(&record);
    case kStyleTag:
        return m_styles.Load(&record);
    default:
        return false;
    }
}

void CStyledModule::ClearStyledSections()
{
    m_fonts.Clear();
    m_styles.Clear();
}
