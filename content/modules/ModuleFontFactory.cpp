// Font objects of a module's fonts, by font key.
#include "content/modules/ModuleFontFactory.h"

#include <new>

#include "PAL/drawing/FontRequest.h"
#include "content/modules/FontTableSection.h"
#include "content/modules/ModuleFont.h"

CFont* CModuleFontFactory::CreateFont(u32 key)
{
    if (m_section->FindFamily(FontKeyFamily(key), FontKeyVariant(key)) < 0)
        return nullptr;
    return new (std::nothrow) CModuleFont(this);
}
