// The annotation forms' tests: the application over a fresh device with its references
// database open and "General" in it, the file's contents read back after each step, and
// the taps the steps make on the forms.
#pragma once

#include <string>
#include <vector>

#include "../navigation/ReaderTestApp.h"
#include "content/references/LocationRecord.h"
#include "content/userdata/BookmarkCategory.h"

// One record of the references file from record 2 on: a head category or a continuation.
struct StoredRecord {
    std::string name;
    CategoryHeader header;
    std::vector<std::string> texts;  // the items' texts, in stored order
    std::vector<u16> kinds;
};

class AnnotationTest : public NavigationFormTest {
protected:
    void SetUp() override;
    void TearDown() override;

    CReferencesDatabase& Refs() { return app->References(); }
    u16 AddCategory(const char* name, CategoryHeader header = DefaultCategoryHeader());
    // A kind-22 highlight with that title, added to the category's chain.
    void AddRange(u16 category, u16 verse, const std::string& text);
    // What the file holds now (opened read-only apart from the open database).
    std::vector<StoredRecord> Stored();
    // The texts of a category's chain as the file holds them, head record first.
    std::vector<std::string> StoredTexts(u16 category);

    // Every alert is answered with that button and its text kept.
    void AnswerAlerts(int button);
    std::vector<std::string> alerts;

    // A form the steps reach: the one open with that id.
    CPALForm& Form(u16 id);
    // A tap on a button of a form, as its window gets it.
    static void Press(CPALForm& form, u16 id);
    static void SetChecked(CPALForm& form, u16 id, bool checked);
    // A tap of the pen on a row of a list box, scrolled into view first.
    static void TapRow(CPALForm& form, u16 listID, i16 row);
    static void ChooseComboRow(CPALForm& form, u16 comboID, u16 eventID, i16 row);
    static void SetText(CPALForm& form, u16 id, const char* text);
    // Text as typed: it replaces the field's whole text and counts as a change of it.
    static void Type(CPALForm& form, u16 id, const std::string& text);
    static std::string FieldText(CPALForm& form, u16 id);
};
