/*
 * Builds the two databases the explorer tests install and sends taps to the form. List packs
 * written references, Topics hangs them on its titles, and KjvBible supplies the verses they point
 * to, in two sections only, so that one topic has nowhere to lead. Build errors are reported as
 * test failures without stopping the caller, which still gets the contents back.
 */
#include "ExplorerTestModules.h"

#include <gtest/gtest.h>

#include <cstring>

#include "PAL/gadgets/TreeListGadget.h"
#include "content/references/PackedReference.h"
#include "content/references/Versification.h"
#include "study/modules/ExplorerForm.h"
#include "tools/mkmodule/BibleModuleWriter.h"
#include "tools/mkmodule/CatalogueBible.h"
#include "tools/mkmodule/ExplorerModuleWriter.h"
#include "tools/mkmodule/ExplorerTsv.h"

namespace explorer_test {

namespace {

ByteString Text(const std::string& text) { return ByteString(text.begin(), text.end()); }

}  // namespace

// Must stay longer than the 63 characters a row keeps, since the tests look for the cut title in
// the row and the full one in the popup.
const std::string kLongTitle =
    "Aaron's rod that budded, laid up before the testimony in the tabernacle as a token against the rebels";

// References are book.chapter.verse counted from 1 and joined by semicolons: 4.20.28 is Numbers
// 20:28, which the versification indexes as 3, 19, 27.
ByteString List(const char* references, const Versification& versification)
{
    ByteString list;
    std::string error;
    EXPECT_TRUE(ParseExplorerReferences(references, versification, &list, &error)) << error;
    return list;
}

PdbContents KjvBible(const BookInfoTables& catalogue, const Versification& versification)
{
    BibleModuleInput input;
    PdbContents contents;
    std::string error;
    if (!UseCatalogueBible(catalogue, "KJV", &input, &error)) {
        ADD_FAILURE() << error;
        return contents;
    }
    UseEnglishBookNames(&input);
    // Every verse has the same one-word text; only its presence matters.
    for (u16 s = 0; s < 2; ++s)
        input.sections[s].assign(versification.VersesInSection(s), ByteString{'w', 'o', 'r', 'd'});
    for (u16 book = 0; book < 66; ++book)
        input.books.push_back(book);
    BibleModuleReport report;
    EXPECT_TRUE(BuildBibleModule(input, CompressorOptions{}, &contents, &report, &error)) << error;
    return contents;
}

PdbContents Topics(const Versification& versification)
{
    auto list = [&](const char* references) { return List(references, versification); };
    ExplorerModuleInput input;
    input.name = "Topics";
    input.type = kTopics;
    input.version = 121;
    input.title = Text("Test Topics");
    // An empty list still has an encoded form of its own, so the topic without references gets
    // these bytes, not a string of length zero.
    ByteString none(3);
    WriteEmptyList(none.data());
    // The tests address these topics by index, so their order is fixed. 67.1.1 lies outside the
    // Bible's two sections, which hides row 3, and the leading tab nests row 5.
    input.topics.push_back({Text("Aaron"),
                            {{Text("Consecrated priest"), list("2.28.1")},
                             {Text("Death of"), list("4.20.28;4.33.38")},
                             {Text(kLongTitle), list("4.17.8")},
                             {Text("In the old Greek books only"), list("67.1.1")},
                             {Text("See Priest"), none},
                             {Text("\tNested under it"), list("2.28.2")}}});
    input.topics.push_back({Text("Zeal"), {{Text("Of Phinehas"), list("4.25.11")}}});
    PdbContents contents;
    std::string error;
    EXPECT_TRUE(BuildExplorerModule(input, &contents, &error)) << error;
    return contents;
}

void Tap(CExplorerForm* form, u16 row, u16 part)
{
    // The event carries a place among the visible rows, not an item index: with row 3 hidden, row
    // 4 sits one place higher than its index says.
    PalEvent tap = MakeTreeListTapEvent({kExplorerTreeID, static_cast<u16>(form->Tree().GetVisiblePosition(row)), part});
    form->DispatchEvent(&tap);
}

}  // namespace explorer_test
