// The reader's alerts through its alert call, each with arguments of the kind its callers
// give (a Bible's name, a category, a folder), so that no placeholder is left in the text.
#include <array>

#include "PAL/ApplicationLib/Alerts.h"
#include "ProgramAlerts.h"
#include "host/win/DialogTesting.h"

namespace {

struct AlertArguments {
    WORD id;
    std::array<const char*, 3> texts;
};

constexpr AlertArguments kArguments[] = {
    {1002, {"Bible", "", ""}},
    {1003, {"KJV", "\\Storage Card\\Orvane", ""}},
    {1007, {"KJV", "", ""}},
    {1011, {"WEBX (LUMB)", " in ", "\\My Documents\\Orvane"}},
    {1012, {"WEBX (LUMB)", " in ", "\\My Documents\\Orvane"}},
    {1013, {"KJV", " in ", "\\My Documents\\Orvane"}},
    {1014, {"KJV", " in ", "\\My Documents\\Orvane"}},
    {1015, {"KJV", " in ", "\\My Documents\\Orvane"}},
    {1016, {"KJV", " in ", "\\My Documents\\Orvane"}},
    {1031, {"Prayer", "KJV", ""}},
    {1032, {"KJV", "", ""}},
    {1035, {"KJV", "", ""}},
    {1037, {"KJV", "KJV", ""}},
    {1041, {"KJV", "", ""}},
    {1045, {"KJV", "", ""}},
    {1048, {"notes", "\\My Documents\\Orvane", "Notes 1.pdb"}},
    {1049, {"notes", "", ""}},
};

}  // namespace

bool VisitAlert(const screens::ProgramDialog& alert, const std::function<void(HWND shown)>& visit)
{
    std::array<const char*, 3> texts{"", "", ""};
    for (const AlertArguments& row : kArguments)
        if (row.id == alert.id)
            texts = row.texts;
    bool visited = false;
    host::win::SetModalDialogHook([&](HWND box) {
        InvalidateRect(box, nullptr, TRUE);
        UpdateWindow(box);
        visit(box);
        visited = true;
        EndDialog(box, 0);
    });
    FrmCustomAlert(alert.id, texts[0], texts[1], texts[2]);
    host::win::SetModalDialogHook({});
    return visited;
}

const char* AlertSource() { return "alert call"; }
