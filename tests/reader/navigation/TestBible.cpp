// The tests' KJV module.
#include "TestBible.h"

#include <gtest/gtest.h>

#include <string>

#include "ReaderTestApp.h"
#include "content/databases/DatabaseList.h"
#include "tools/mkmodule/BibleModuleWriter.h"
#include "tools/mkmodule/CatalogueBible.h"
#include "tools/mkmodule/PdbWriter.h"

// Fills a module input from the catalogue, gives each verse the one byte "v", builds and writes
// the module under the test's device root, then enters it in the database list and opens it. Each
// stage feeds the next, down to the version copied into the list entry. A failed ASSERT returns
// from here at once, leaving the later stages undone.
void InstallTestBible(CNavigationTestApp& app, const std::filesystem::path& root)
{
    BibleModuleInput input;
    std::string error;
    ASSERT_TRUE(UseCatalogueBible(*app.GetCatalogue(), "KJV", &input, &error)) << error;
    UseEnglishBookNames(&input);
    const Versification& v = *app.GetVersification();
    for (u16 s = 0; s < 2; ++s)
        input.sections[s].assign(v.VersesInSection(s), ByteString{'v'});
    for (u16 book = 0; book < 66; ++book)
        input.books.push_back(book);
    PdbContents contents;
    BibleModuleReport report;
    ASSERT_TRUE(BuildBibleModule(input, CompressorOptions{}, &contents, &report, &error)) << error;
    ASSERT_TRUE(WritePdbFile(root / "My Documents" / "Orvane" / "kjv.pdb", contents));
    DatabaseListEntry entry{};
    entry.identity.creator = kReaderCreator;
    entry.identity.type = kTestBibleType;
    // The device path of the very file written above under root; change the two spellings
    // together.
    ASSERT_TRUE(SetIdentityPath(&entry.identity, "\\My Documents\\Orvane\\kjv.pdb"));
    entry.version = contents.version;
    ASSERT_TRUE(app.GetDatabaseList()->Write(kAppendEntry, &entry));
    ASSERT_TRUE(app.MainBible().Open(kTestBibleType, 0));
}
