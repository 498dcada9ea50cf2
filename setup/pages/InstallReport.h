// What one run of the wizard installed, as the finish page tells it: the files copied to the
// device and the applications handed to the application manager, or that nothing was.
#pragma once

#include <string>
#include <vector>

struct InstallReport {
    std::u16string storage;                 // where the databases went
    std::vector<std::string> copied;        // names of the databases and fonts copied
    std::vector<std::string> handedOver;    // applications given to the application manager
    std::vector<std::string> notHandedOver; // ticked applications the manager did not get
    std::vector<std::string> notCopied = {}; // sentences: files left out, another going to their place

    bool InstalledAnything() const { return !copied.empty() || !handedOver.empty(); }
};

// The finish page's account of the report, one paragraph a line.
std::u16string InstallSummary(const InstallReport& report);
