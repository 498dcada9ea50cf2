// How the installer was started: its folder and whether it runs through on its defaults.
#pragma once

#include <string>

struct SetupOptions {
    std::string installerFolder;  // setup.xml, lists.xml and the walk start here
    bool acceptDefaults = false;  // --yes: every page goes on with what it offers
    bool unseen = false;          // nobody sees the wizard: no window on a desktop, no script
};
