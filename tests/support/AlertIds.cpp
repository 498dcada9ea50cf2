/*
 * Answers modal dialogs in place of a user and tells which alert each was by the opening words of
 * its text. The hook reads the text control, looks the text up in the prefix table, keeps the
 * result and ends the dialog, so the code that raised the alert carries on.
 */
#include "AlertIds.h"

#include "PAL/ApplicationLib/Alerts.h"
#include "host/win/DialogTesting.h"
#include "host/win/WinUser.h"

namespace {

// How each alert the tests meet begins.
struct AlertText {
    u16 id;
    const char16_t* start;
};
constexpr AlertText kAlertTexts[] = {
    {1005, u"Operation can take long time"},
    {1006, u"Too much matches expected"},
    {1007, u"No concordance for "},
    {1008, u"Lumera was launched with invalid"},
    {1009, u"Bible needs Sendrel"},
    {1028, u"Bible needs Travene"},
    {1010, u"Reading is available only"},
    {1017, u"Only manual reading"},
    {1012, u"Cannot find book "},
    {1033, u"The common \"General\" category"},
    {1018, u"No Strong's lexicon"},
    {1024, u"Search gives none"},
    {1025, u"There is no Image Resource"},
    {1036, u"Please select or create"},
    {1038, u"Please create a new"},
    {1039, u"There is no created or selected"},
    {1040, u"You are not allowed to copy"},
    {1044, u"This is auto highlighting"},
    {1047, u"No verse of this Bible has pictures"},
    {1052, u"The text could not be copied"},
    {1048, u"Your notes could not be read whole: the file was damaged. Everything"},
};

}  // namespace

// `rfind` from position 0 can match only at the start, so this is a prefix test: "No concordance
// for logos" gives 1007. The first match wins, so a new entry must not begin with an earlier one.
u16 AlertIdOf(const std::u16string& text)
{
    for (const AlertText& alert : kAlertTexts)
        if (text.rfind(alert.start, 0) == 0)
            return alert.id;
    return 0;
}


void RecordAlertsShown(std::vector<u16>* ids, std::vector<std::u16string>* texts)
{
    // The hook keeps both pointers, so the vectors must outlive it.
    host::win::SetModalDialogHook([ids, texts](HWND dialog) {
        char16_t text[256] = {};
        GetDlgItemTextW(dialog, kAlertTextControlID, text, 256);
        ids->push_back(AlertIdOf(text));
        if (texts)
            texts->emplace_back(text);
        EndDialog(dialog, 0);
    });
}
