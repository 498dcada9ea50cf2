// What the shell does when the active window changes, or a top-level window's title or showing.
#include "host/shell/Shell.h"
#include "host/shell/TitleBand.h"

void host::shell::OnWindowsChanged()
{
    FitActiveBoxToPanel();
    RepaintTitleBand();
}
