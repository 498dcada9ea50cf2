/*
 * Runs the reading form under a fake clock and turns what its bars show into strings and numbers
 * that tests can compare. StartReader installs the Bibles before the program starts; the other
 * helpers work on the running form, its history or the notes database.
 */
#include "NavigationLabelsFixture.h"

#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/gadgets/MenuBar.h"
#include "PAL/system/MemBlock.h"
#include "content/references/LocationRecord.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/NotesAccess.h"
#include "content/userdata/NotesDatabase.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/sys/Clock.h"
#include "host/sys/Sound.h"

void NavigationLabelsFixture::SetUp()
{
    ReadingPanesFixture::SetUp();
    host::sys::UseFakeClock(1000);
    host::sys::testing::ClearPlayedSounds();
}

// The base is torn down while the fake clock still runs; real time returns last.
void NavigationLabelsFixture::TearDown()
{
    ReadingPanesFixture::TearDown();
    host::sys::UseRealClock();
}

void NavigationLabelsFixture::StartReader()
{
    InstallTestBibles(false);
    ReadingPanesFixture::StartReader();
}

std::vector<std::string> NavigationLabelsFixture::SuggestionRows()
{
    CBookSuggestionBar& bar = Form().SuggestionBar();
    std::vector<std::string> rows;
    for (u16 row = 0; row < bar.RowCount(); ++row) {
        std::string names;
        // A null button ends the row, and rows without buttons are left out of the result.
        for (u16 i = 0; const ButtonRecord* button = bar.GetButton(i, row); ++i)
            names += (names.empty() ? "" : " ") + std::string(button->text);
        if (!names.empty())
            rows.push_back(names);
    }
    return rows;
}

// A visible toolbar takes its height and two pixels more: a bottom of 290 with a 20-pixel toolbar
// gives 268.
i16 NavigationLabelsFixture::BottomOfRoom()
{
    i16 width = 0, height = 0;
    WinGetDisplayExtent(&width, &height);
    height = BottomAboveMenuBar(Form().GetSafeHwnd(), height);
    CReadingCommandBar& toolbar = Form().CommandBar();
    return toolbar.IsVisible() ? static_cast<i16>(height - toolbar.BarRect().height - 2) : height;
}

void NavigationLabelsFixture::PressKey(int virtualKey)
{
    host::display::ScriptKey(virtualKey);
    EXPECT_GE(RunUntilIdle(), 0);
}

bool NavigationLabelsFixture::AddNote(u16 verse)
{
    OpenNotesDatabase();
    NoteRecord* record = CNotesDatabase::BuildRecord(&verse, 0, "a note");
    if (record)
        CNotesDatabase::Instance().AddNote(record);
    MemBlockFree(record);
    // The close comes first in the condition, so it runs even when no record could be built.
    return CloseNotesDatabase() == errNone && record;
}

// Takes over the record and frees it after the push, so the caller must not use it again.
void NavigationLabelsFixture::PushCurrent(LocationRecord* record)
{
    ASSERT_NE(record, nullptr);
    m_app->GetReferencesDatabase()->GetHistory()->Push(record);
    LocationRecord::Free(record);
    Bar().RefreshLabels();
}
