// What a scan of the installer's folder could not use, so that the person is told which it
// was: the folder missing, a setup.xml that could not be read, and each entry left out with
// its reason.
#pragma once

#include <string>
#include <vector>

struct RefusedEntry {
    std::string entry;   // the entry as the person knows it: its name and file
    std::string reason;  // the end of a sentence: "passes through a link, which ..."
};

struct ScanReport {
    bool folderMissing = false;
    std::string setupXmlError;  // "line 3: ..." when setup.xml is there but could not be read
    std::vector<RefusedEntry> refused;

    void Refuse(const std::string& name, const std::string& file, const std::string& reason);
};

// The report as lines of text for the person, one fact a line; empty when all was well.
std::u16string ScanReportText(const ScanReport& report);
