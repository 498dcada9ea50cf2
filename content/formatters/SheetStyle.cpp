// Style letters answered from the program's own style sheets, adjusted by the display
// preferences.
#include "content/formatters/SheetStyle.h"

#include "PAL/drawing/UiServices.h"
#include "content/formatters/FormatterHost.h"
#include "content/styles/BuiltinStyleProvider.h"
#include "content/styles/StyleSheetManager.h"

bool LoadSheetStyle(u16 sheetId, u16 entry, bool adjust, VerseStyleGroup* out)
{
    CUiServices* ui = g_pFormatterHost ? g_pFormatterHost->GetUiServices() : nullptr;
    CStyleSheetManager* sheets = ui ? ui->StyleSheets() : nullptr;
    if (!sheets)
        return false;
    u16 count = 0;
    const u8* records = sheets->GetStyles(sheetId, kBuiltinStyleVariant, &count);
    // A sheet a module provides may be shorter than the letters expect.
    if (!records || entry >= count)
        return false;
    ConvertTextStyle(records + entry * kTextStyleSize, &out->style);
    if (adjust) {
        const DisplayPrefs& prefs = g_pFormatterHost->GetDisplayPrefs();
        if (prefs.boldFormatting)
            ForceBoldStyle(&out->style);
        if (!prefs.applyColours)
            StripStyleColours(&out->style);
    }
    return true;
}
