// Checks each alert of the gallery's list as the program's alert call shows it, with the
// screen check the scripted runs use: as it opens, with the input panel raised while it
// stands and lowered again, and opened over the raised panel. Then how it is left: Escape
// answers an alert with one button and leaves a question standing, and each of a question's
// own buttons answers it. Prints every fault with the alert and the control it names.
//   alert_checks WIDTHxHEIGHT
#include <cstdio>
#include <string>
#include <vector>

#include "ProgramAlerts.h"
#include "ProgramDialogs.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/gdi/Surface.h"
#include "host/shell/ScreenCheck.h"
#include "host/shell/Shell.h"
#include "host/sys/Clock.h"
#include "host/sys/DeviceFolder.h"
#include "host/win/ControlFit.h"
#include "host/win/DialogTesting.h"
#include "host/win/MessageLoop.h"

namespace {

// Enough for any key or tap to be handled; more means the box never rests.
constexpr int kMessageBound = 10000;

// The box's own modal loop is not running while the hook holds it: its messages go through
// the dialog's keys (Escape, Enter) as that loop would route them.
void PumpBox(HWND box)
{
    MSG msg;
    for (int i = 0; i < kMessageBound && PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE); ++i) {
        if (host::win::FilterMessage(&msg) || IsDialogMessageW(box, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

std::vector<HWND> ButtonsOf(HWND box)
{
    std::vector<HWND> buttons;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsWindowVisible(c) && host::win::ClassNameOf(c) == u"button")
            buttons.push_back(c);
    return buttons;
}

std::string NameOfButton(HWND button) { return "its button \"" + host::sys::ToUtf8(host::win::WindowTextOf(button)) + "\""; }

class AlertChecks {
public:
    explicit AlertChecks(HWND desktop) : m_desktop(desktop) {}

    void Check(const screens::ProgramDialog& alert)
    {
        m_alert = "alert " + std::to_string(alert.id);
        std::size_t buttons = 0;
        Open(alert, [&](HWND box) {
            buttons = ButtonsOf(box).size();
            Look("as it opens");
            SHSipPreference(box, SIP_UP);
            PumpBox(box);
            Look("with the input panel raised while it stands");
            SHSipPreference(box, SIP_DOWN);
            PumpBox(box);
            Look("with the input panel lowered again");
            host::display::ScriptKey(VK_ESCAPE);
            PumpBox(box);
            const bool left = host::win::DialogHasEnded(box);
            if (buttons == 1 && !left)
                Fault("Escape does not answer it, though it has one button");
            if (buttons > 1 && left)
                Fault("Escape answers it, though it asks a question of " + std::to_string(buttons) + " buttons");
        });
        SHSipPreference(m_desktop, SIP_UP);
        host::win::PumpUntilIdle(kMessageBound);
        Open(alert, [&](HWND) { Look("opened over the raised input panel"); });
        SHSipPreference(m_desktop, SIP_DOWN);
        host::win::PumpUntilIdle(kMessageBound);
        for (std::size_t i = 0; buttons > 1 && i < buttons; ++i)
            Open(alert, [&](HWND box) {
                HWND button = ButtonsOf(box)[i];
                RECT r;
                GetWindowRect(button, &r);
                host::display::ScriptTap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                PumpBox(box);
                if (!host::win::DialogHasEnded(box))
                    Fault("a tap on " + NameOfButton(button) + " does not answer it");
            });
    }

    const std::vector<std::string>& Faults() const { return m_faults; }

private:
    void Open(const screens::ProgramDialog& alert, const std::function<void(HWND)>& visit)
    {
        if (!VisitAlert(alert, visit))
            Fault("its alert call shows nothing");
        host::win::PumpUntilIdle(kMessageBound);
    }

    void Look(const char* when)
    {
        for (const std::string& fault : host::shell::CheckScreen().faults)
            m_faults.push_back(m_alert + ", " + when + ": " + fault);
    }

    void Fault(const std::string& what) { m_faults.push_back(m_alert + ": " + what); }

    HWND m_desktop;
    std::string m_alert;
    std::vector<std::string> m_faults;
};

}  // namespace

int main(int argc, char** argv)
{
    int width = 0, height = 0;
    if (argc != 2 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: %s WIDTHxHEIGHT\n", argv[0]);
        return 2;
    }
    host::display::Install(std::make_unique<host::display::HeadlessBackend>());
    host::sys::UseFakeClock(10000);
    host::gdi::ResizeScreen(width, height);
    // What the panel is raised from before an alert opens: the screen under the alerts.
    HWND desktop = CreateWindowExW(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, width, height, HWND(), HMENU(),
                                   HINSTANCE(), nullptr);
    AlertChecks checks(desktop);
    int count = 0;
    for (const screens::ProgramDialog& d : screens::ProgramDialogs())
        if (d.kind == screens::DialogKind::Box) {
            checks.Check(d);
            ++count;
        }
    for (const std::string& fault : checks.Faults())
        std::printf("check fault: %s\n", fault.c_str());
    if (count == 0 || !checks.Faults().empty()) {
        std::fprintf(stderr, "%zu faults in %d alerts\n", checks.Faults().size(), count);
        return 1;
    }
    std::printf("%d alerts checked, with the input panel down and raised, and left as they ask\n", count);
    return 0;
}
