// What a scan of the installer's folder could not use, so that the person is told which it
// was: the folder missing, a setup.xml that could not be read, and each entry left out with
// its reason.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

struct RefusedEntry {
    std::string entry;   // the entry as the person knows it: its name and file
    std::string reason;  // the end of a sentence: "passes through a link, which ..."
};

struct ScanReport {
    std::string folder;       // the installer's folder, as the report names it
    std::string folderFault;  // "does not exist", "is not a folder"; empty when it is one
    std::string setupXmlError;  // "line 3: ..." when setup.xml is there but could not be read
    std::vector<RefusedEntry> refused;
    // The desktop paths of the entries of setup.xml refused, so that the walk that finds the
    // same file again does not name it twice.
    std::unordered_set<std::string> refusedPaths;

    void Refuse(const std::string& name, const std::string& file, const std::string& reason);
};

// The report as lines of text for the person, one fact a line; empty when all was well.
std::u16string ScanReportText(const ScanReport& report);
