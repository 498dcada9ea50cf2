// The maker the drawing-services object uses for its style-sheet manager.
#include "content/styles/StyleSheetInstall.h"

#include <new>

#include "PAL/drawing/UiServices.h"
#include "content/styles/StyleSheetManager.h"

namespace {

CStyleSheetManager* MakeStyleSheetManager() { return new (std::nothrow) CStyleSheetManager; }
void DestroyStyleSheetManager(CStyleSheetManager* manager) { delete manager; }

}  // namespace

void InstallStyleSheetManager()
{
    InstallStyleSheetManagerMaker(StyleSheetManagerMaker{MakeStyleSheetManager, DestroyStyleSheetManager});
}
