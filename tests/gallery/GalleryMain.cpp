// Draws every dialog, alert, page and menu of the program linked in, as the host shows it
// (alerts through the program's alert call where it has one), into PNG files, with an index
// page naming each screen by its title and id:
//   screen_gallery OUTPUT_FOLDER PROGRAM_NAME WIDTHxHEIGHT
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramAlerts.h"
#include "ProgramDialogs.h"
#include "host/display/Snapshot.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/gdi/Surface.h"
#include "host/gdi/WinGdi.h"
#include "host/shell/Shell.h"
#include "host/sys/Clock.h"
#include "host/sys/DeviceFolder.h"
#include "host/win/MenuTesting.h"
#include "host/win/MessageLoop.h"

namespace {

// The same value, 0xC0, in red, green and blue gives a light grey.
constexpr std::uint32_t kDesktopColour = 0x00C0C0C0;

// Gives the word for the index's "kind" column; menu rows write their own word. The return after
// the switch answers for a value that is none of the three.
const char* KindName(screens::DialogKind kind)
{
    switch (kind) {
    case screens::DialogKind::Form: return "form";
    case screens::DialogKind::Box: return "alert";
    case screens::DialogKind::Page: return "page";
    }
    return "";
}

// Writes the pixels directly, without asking a window to repaint, so nothing left by the screen
// drawn before shows around the next one.
void ClearScreen()
{
    host::gdi::Surface& screen = host::gdi::Screen();
    std::fill(screen.pixels.begin(), screen.pixels.end(), kDesktopColour);
}

// Markdown table cells hold no bars or line breaks.
std::string Cell(const std::u16string& text)
{
    std::string out;
    // Going byte by byte is enough for UTF-8: the bytes of a multi-byte character are all 0x80 or
    // above and cannot be mistaken for a bar or a line break. "A|B" comes out as "A\|B".
    for (char c : host::sys::ToUtf8(text))
        out += c == '|' ? std::string("\\|") : c == '\n' ? std::string(" ") : std::string(1, c);
    return out.empty() ? "(no title)" : out;
}

// A form whose template hides every control shows them all once its layout has run, as the
// hint forms do: its picture shows them, in the template's places.
void ShowWhatTheLayoutShows(HWND form)
{
    bool anyShown = false, any = false;
    for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        any = true;
        // Reads the child's own style bit, which does not depend on whether the form itself is
        // visible. One visible child is enough to leave the form as it is.
        anyShown = anyShown || (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE);
    }
    if (!any || anyShown)
        return;
    // SW_SHOWNA shows a control without activating it, so the active window stays as it was.
    for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        ShowWindow(child, SW_SHOWNA);
    InvalidateRect(form, nullptr, TRUE);
    UpdateWindow(form);
}

// Writes the whole screen, not one window, so whatever is to be in the picture must be painted
// before the call. A failure is reported and returned, and the callers go on to the next picture.
bool Snapshot(const std::filesystem::path& folder, const std::string& name)
{
    if (host::display::WriteScreenPng((folder / name).string().c_str()))
        return true;
    std::fprintf(stderr, "cannot write %s\n", (folder / name).string().c_str());
    return false;
}

// Carries the run's state from screen to screen. The folder must exist and the index be open with
// its table head written before the first row is added. Once `ok` is false it stays false, and
// main turns it into the exit code.
struct Gallery {
    std::filesystem::path folder;
    std::ofstream index;
    bool ok = true;

    void Dialog(const screens::ProgramDialog& d)
    {
        ClearScreen();
        const host::gdi::Surface& screen = host::gdi::Screen();
        const std::string name = "dialog-" + std::to_string(d.id);
        std::string pictures = "![" + name + "](" + name + ".png)";
        // Runs while the dialog is up, and adds to `pictures` for the row written after it has
        // closed. It holds references to this call's locals, so it must not be kept beyond the
        // call.
        const auto snap = [&](HWND hwnd) {
            if (d.kind == screens::DialogKind::Form)
                ShowWhatTheLayoutShows(hwnd);
            host::win::PumpUntilIdle();
            // Snapshot stands before `&& ok` so that the picture is still written after an earlier
            // failure; the other way round, the first failure would skip every later picture.
            ok = Snapshot(folder, name + ".png") && ok;
            if (d.kind != screens::DialogKind::Form || !screens::TakesText(hwnd))
                return;
            // The form as it is while text is typed: the input panel up.
            SHSipPreference(hwnd, SIP_UP);
            host::win::PumpUntilIdle();
            // The form and the panel are separate windows, and each is painted before the screen
            // is written.
            InvalidateRect(hwnd, nullptr, TRUE);
            UpdateWindow(hwnd);
            if (HWND panel = host::shell::InputPanelWindow())
                UpdateWindow(panel);
            ok = Snapshot(folder, name + "-panel.png") && ok;
            pictures += " ![" + name + " with the input panel](" + name + "-panel.png)";
            // The panel is put down again so that it does not stand in the next screen's picture.
            SHSipPreference(hwnd, SIP_DOWN);
            host::win::PumpUntilIdle();
        };
        // Alerts are given no position here; the others are centred. A dialog 200 wide on a screen
        // 240 wide starts at x = 20, and one wider than the screen starts left of its edge.
        const bool shown = d.kind == screens::DialogKind::Box
                               ? VisitAlert(d, snap)
                               : screens::VisitShown(d, snap, POINT{(screen.width - d.width) / 2, (screen.height - d.height) / 2});
        // A dialog that was not shown gets no row, but the run goes on with the rest.
        if (!shown) {
            std::fprintf(stderr, "dialog %u could not be made\n", d.id);
            ok = false;
            return;
        }
        host::win::PumpUntilIdle();
        index << "| " << d.id << " | " << Cell(d.title) << " | " << KindName(d.kind) << " | "
              << (d.kind == screens::DialogKind::Box ? AlertSource() : "template") << " | " << pictures << " |\n";
    }

    // Each drop-down of a menu resource, opened from the foot of the screen as a menu bar
    // opens it, drawn and closed again.
    void Menu(WORD id)
    {
        HMENU menu = LoadMenuW(HINSTANCE(), MAKEINTRESOURCEW(id));
        if (!menu) {
            ok = false;
            return;
        }
        const host::gdi::Surface& screen = host::gdi::Screen();
        // The popup menu needs an owner window. One owner serves all the drop-downs of this
        // resource and is destroyed after the last.
        HWND owner = CreateWindowExW(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, screen.width, screen.height, HWND(),
                                     HMENU(), HINSTANCE(), nullptr);
        const int count = GetMenuItemCount(menu);
        for (int i = 0; i < count; ++i) {
            HMENU drop = GetSubMenu(menu, i);
            // An item without a drop-down is skipped but keeps its place in the numbering: if only
            // the second item of menu 100 has one, its picture is menu-100-2.png.
            if (!drop)
                continue;
            ClearScreen();
            const std::string name = "menu-" + std::to_string(id) + "-" + std::to_string(i + 1);
            // The hook must be set before TrackPopupMenu, which does not return until the menu
            // closes. The Escape it scripts is what closes the menu; without it the call would
            // wait for input.
            host::win::SetPopupMenuHook([&](HWND popup, HMENU) {
                UpdateWindow(popup);
                ok = Snapshot(folder, name + ".png") && ok;
                host::display::ScriptKey(VK_ESCAPE);
            });
            // TPM_BOTTOMALIGN makes y the menu's lower edge: 294 on a screen 320 high.
            // TPM_RETURNCMD gives a choice back as the result instead of sending the owner a
            // command.
            TrackPopupMenu(drop, TPM_LEFTALIGN | TPM_BOTTOMALIGN | TPM_RETURNCMD, 0, screen.height - 26, 0, owner, nullptr);
            // Cleared in each round, as the hook refers to this round's `name`.
            host::win::SetPopupMenuHook({});
            index << "| " << id << " | " << MenuTitle(menu, i) << " | menu | template | ![" << name << "](" << name
                  << ".png) |\n";
        }
        DestroyWindow(owner);
        DestroyMenu(menu);
    }

    static std::string MenuTitle(HMENU menu, int position)
    {
        // Starts as all zeros, so an item without text reads as empty and Cell names it "(no
        // title)".
        char16_t text[128] = {};
        MENUITEMINFOW info;
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 128;
        // TRUE means that the number is a position, not a command id. The buffer's 128 includes
        // the closing zero, so at most 127 characters are kept.
        GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
        return Cell(text);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    int width = 0, height = 0;
    // Exit codes: 2 for wrong arguments, 1 when a screen or the index failed, 0 when all was
    // written.
    if (argc != 4 || std::sscanf(argv[3], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER PROGRAM_NAME WIDTHxHEIGHT\n", argv[0]);
        return 2;
    }
    host::display::Install(std::make_unique<host::display::HeadlessBackend>());
    host::sys::UseFakeClock(10000);
    host::gdi::ResizeScreen(width, height);
    Gallery gallery;
    gallery.folder = argv[1];
    // Must come before the index is opened, as opening a stream creates no folders.
    std::filesystem::create_directories(gallery.folder);
    gallery.index.open(gallery.folder / "index.md");
    gallery.index << "# " << argv[2] << "\n\nEvery dialog, alert, page and menu of `" << argv[2]
                  << "` on a " << width << " x " << height
                  << " screen. \"drawn from\" says how: the template as the host shows it (forms that take "
                     "text also with the input panel up), the program's alert call with sample arguments, or a "
                     "scripted run of the program that opened the form as a person does.\n\n"
                  << "| id | title | kind | drawn from | picture |\n|---|---|---|---|---|\n";
    for (const screens::ProgramDialog& d : screens::ProgramDialogs())
        gallery.Dialog(d);
    for (WORD id : screens::ProgramMenus())
        gallery.Menu(id);
    // Closing writes out what is still buffered, so the check after it also catches a write that
    // fails only then. An index that could not be opened is found here too, since a failed stream
    // stays failed.
    gallery.index.close();
    if (!gallery.index || !gallery.ok)
        return 1;
    std::printf("%s\n", (gallery.folder / "index.md").string().c_str());
    return 0;
}
