// An application listener for the tests: it keeps what the program told it, in order.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "content/references/LocationRecord.h"
#include "reader/common/AppListener.h"

// The recorded calls share one list, so a test can compare their order across different
// notifications.
class RecordingListener : public CAppListener {
public:
    void OnPrefsChanged(const ReaderPrefs*, const ReaderPrefs*) override { calls.push_back("prefs"); }
    void OnLocation(const LocationRecord* record) override
    {
        calls.push_back("location");
        // The kind and value are copied out, so the record is not needed after the call.
        shown.emplace_back(record->Kind(), record->Value());
    }
    void OnVerse(u16) override { calls.push_back("verse"); }
    // The empty overrides leave no trace, so these notifications cannot upset a comparison of the
    // whole list.
    void OnNotesChanged() override {}
    void OnReadingState(u32, u32) override {}
    void OnSelectionApplied() override { calls.push_back("applied"); }
    void OnDatabasesClosing() override { calls.push_back("closing"); }
    void OnTapMode() override {}
    void OnMarksChanged() override {}

    std::vector<std::string> calls;
    // Gains one entry for each "location" in calls.
    std::vector<std::pair<u16, u16>> shown;  // kind, value
};
