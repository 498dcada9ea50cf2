// The annotation tests' device, database and taps.
#include "AnnotationTest.h"

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/forms/WindowText.h"
#include "PAL/system/NarrowText.h"
#include "content/userdata/ReferencesDatabase.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/win/DialogTesting.h"
#include "host/win/WinUser.h"
#include "reader/annotations/AnnotationForm.h"
#include "reader/annotations/ReferenceChanges.h"

// Builds the references database the annotation tests share and gives them taps, typing and alert
// answers that go through window messages. The base fixture is set up first, because the database
// is reached through the application. "General" is added next and so is category 0 in each test.
// The helpers that add something commit it at once, since Stored reads the file through a second,
// read-only handle and not through the open database. Forms are driven by control ids, and the
// alert texts are kept in the order they appear.
void AnnotationTest::SetUp()
{
    NavigationFormTest::SetUp();
    ASSERT_EQ(Refs().Open(kReferencesDbType, kReaderCreator, kReferencesDbName), 1);
    AddCategory("General");
}

// Closes the database while the application that owns it still exists; the base teardown comes
// after.
void AnnotationTest::TearDown()
{
    Refs().Close();
    NavigationFormTest::TearDown();
}

// The new category is the last one, so its index is the count less one: the first added after
// "General" gets 1. The header is a by-value copy, so its address can be passed on without
// touching the caller's.
u16 AnnotationTest::AddCategory(const char* name, CategoryHeader header)
{
    EXPECT_EQ(Refs().AddCategory(name, &header), 0);
    CommitReferences(Refs());
    return static_cast<u16>(Refs().GetCategoryCount() - 1);
}

void AnnotationTest::AddRange(u16 category, u16 verse, const std::string& text)
{
    // A range within one verse, from offset 0 to 4.
    const BookmarkRange range{verse, 0, verse, 4};
    LocationRecord* item = LocationRecord::Create(kLocationTextRange, verse, sizeof range, &range, text.c_str());
    EXPECT_NE(Refs().AddItem(category, category, item, nullptr, false), kNoCategory);
    LocationRecord::Free(item);
    CommitReferences(Refs());
}

std::vector<StoredRecord> AnnotationTest::Stored()
{
    std::vector<StoredRecord> records;
    char path[260] = {};
    EXPECT_EQ(DmOpenDatabaseInfo(Refs().Database(), path, nullptr, nullptr, nullptr, nullptr), errNone);
    // The path comes from the open database, so the second handle reads the very file the tests
    // write to.
    DmOpenRef db = DmOpenDatabase(0, path, dmModeReadOnly);
    EXPECT_NE(db, nullptr);
    // Entry 0 of the result is file record 2, which lets a category index address the result
    // directly. A failed open leaves the list empty.
    for (u16 i = 2; db && i < DmNumRecords(db); ++i) {
        // Lives for one pass of the loop, so it is gone before the database is closed.
        CBookmarkCategory record(db, i);
        StoredRecord stored{record.GetName(), record.GetHeader(), {}, {}};
        for (LocationRecord* item = record.NextItem(nullptr); item; item = record.NextItem(item)) {
            stored.texts.push_back(item->Text());
            stored.kinds.push_back(item->Kind());
        }
        records.push_back(std::move(stored));
    }
    if (db)
        DmCloseDatabase(db);
    return records;
}

std::vector<std::string> AnnotationTest::StoredTexts(u16 category)
{
    const std::vector<StoredRecord> records = Stored();
    std::vector<std::string> texts;
    // Follows the chain through header.next and ends at an index outside the list.
    for (u16 c = category; c < records.size();) {
        texts.insert(texts.end(), records[c].texts.begin(), records[c].texts.end());
        c = records[c].header.next;
    }
    return texts;
}

void AnnotationTest::AnswerAlerts(int button)
{
    host::win::SetModalDialogHook([this, button](HWND dialog) {
        char16_t text[400] = {};
        // The text is read before the tap, while the dialog is still up.
        GetDlgItemTextW(dialog, 1005, text, 400);
        alerts.push_back(NarrowText(text));
        RECT r;
        GetWindowRect(GetDlgItem(dialog, button), &r);
        // Two pixels inside the corner, so that the tap lands on the button and not on its edge.
        host::display::ScriptTap(r.left + 2, r.top + 2);
    });
}

CPALForm& AnnotationTest::Form(u16 id)
{
    CPALForm* form = app->FindOpenForm(id);
    if (!form)
        ADD_FAILURE() << "form " << id << " is not open";
    return *form;
}

void AnnotationTest::Press(CPALForm& form, u16 id)
{
    HWND control = form.GetDlgItem(id);
    ASSERT_TRUE(control) << id << " in form " << form.FormID() << " " << form.GetDlgItem(3206).id() << " " << form.GetDlgItem(3209).id();
    // SendMessageW returns after the form has handled the command, so callers can check the effect
    // at once.
    SendMessageW(form.m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), static_cast<LPARAM>(control.id()));
}

void AnnotationTest::SetChecked(CPALForm& form, u16 id, bool checked)
{
    // The value is set before the command is sent, so the form's handler already finds the new
    // state.
    CtlSetValue(form.GetDlgItem(id), checked ? 1 : 0);
    Press(form, id);
}

void AnnotationTest::TapRow(CPALForm& form, u16 listID, i16 row)
{
    HWND list = form.GetDlgItem(listID);
    ASSERT_TRUE(list) << listID << " in form " << form.FormID();
    ASSERT_GE(row, 0);
    auto top = static_cast<i16>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
    RECT client{};
    GetClientRect(list, &client);
    const auto height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    // Scrolls if the row is above the top or not wholly visible. With height 12, client height 60
    // and top 0, row 4 ends at 60 and stays; row 5 would end at 72 and scrolls.
    if (row < top || (row - top + 1) * height > client.bottom) {
        SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
        top = row;
    }
    // The pen's own messages, posted to the list box and taken from the queue as the loop would.
    const LPARAM at = MAKELPARAM(4, static_cast<WORD>((row - top) * height + height / 2));
    // Aimed at the middle of the row: two rows below the top at height 12, y is 2 * 12 + 6 = 30.
    PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(list, WM_LBUTTONUP, 0, at);
    MSG msg;
    // The filter takes button messages of this list alone and leaves the others queued for the
    // loop.
    while (PeekMessageW(&msg, list, WM_LBUTTONDOWN, WM_LBUTTONUP, PM_REMOVE))
        DispatchMessageW(&msg);
}

void AnnotationTest::ChooseComboRow(CPALForm& form, u16 comboID, u16 eventID, i16 row)
{
    HWND combo = form.GetDlgItem(comboID);
    // CB_SETCURSEL sends the parent no notification, so the selection event is built and
    // dispatched by hand.
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    PalEvent event = MakePopSelectEvent(eventID, combo, comboID, row);
    form.DispatchEvent(&event);
}

void AnnotationTest::SetText(CPALForm& form, u16 id, const char* text) { SetWindowTextNarrow(form.GetDlgItem(id), text); }

void AnnotationTest::Type(CPALForm& form, u16 id, const std::string& text)
{
    HWND field = form.GetDlgItem(id);
    // From 0 to -1 selects the whole text, which the next message then replaces.
    SendMessageW(field, EM_SETSEL, 0, -1);
    const std::u16string wide = WidenText(text.c_str());
    SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide.c_str()));
}

std::string AnnotationTest::FieldText(CPALForm& form, u16 id)
{
    HWND field = form.GetDlgItem(id);
    // One unit more for the terminating null: "abc" needs 4, and the returned count of 3 cuts the
    // null off again.
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(field)) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
    return NarrowText(text);
}
