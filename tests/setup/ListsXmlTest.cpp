// lists.xml: the remembered ticks written whole and read back, and the rule that an item
// nobody remembers is ticked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "host/xml/XMLDOMDocument.h"
#include "setup/catalogue/ListsXml.h"

namespace {

// Saves and loads the remembered ticks through one temporary file per test, named by m_path. A
// selection is a list of numbered lists, each holding item ids with their ticks; it goes out
// through TicksOf and SaveListsXml and comes back through LoadListsXml. Questions are then put
// either to the loaded model, with SavedCheckState, or to RememberedStates, which is built from a
// model or loaded straight from the file, and both have to give the same answers.
class ListsXmlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side from sharing a file.
        m_path = (std::filesystem::path(testing::TempDir()) / ("lists_" + std::to_string(::getpid()) + ".xml")).string();
    }
    // A file that does not exist is no error for remove, so a test may end without one.
    void TearDown() override { std::filesystem::remove(m_path); }
    std::string m_path;
};

TEST_F(ListsXmlTest, WhatIsSavedIsReadBack)
{
    // The ids are chosen for what XML does to them. The ampersand, the angle bracket and the quote
    // need escaping, a raw tab in an attribute would be read back as a space, and the byte FF
    // cannot occur in UTF-8.
    RememberedSelection saved = {
        {kDatabasesListNumber, {{"kjv.pdb", true}, {"Caf\xC3\xA9 & <x>\"\t.pdb", false}, {"bad\xFF.pdb", true}}},
        {kApplicationsListNumber, {{"bin/bible.cab", false}}},
    };
    ASSERT_TRUE(SaveListsXml(m_path, TicksOf(saved)));
    // The file is in the document writer's own form, so a later save of the same ticks finds
    // it the same.
    auto writersForm = [&] {
        // Parses the saved file and has the document write itself out again; the two texts must
        // agree byte for byte, hence the binary read.
        host::xml::XMLDOMDocument document;
        EXPECT_TRUE(document.load(m_path));
        std::ifstream in(m_path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), document.xml());
    };
    writersForm();
    RememberedSelection read;
    LoadListsXml(m_path, &read);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].number, 1);
    ASSERT_EQ(read[0].items.size(), 3u);
    EXPECT_EQ(read[0].items[1].id, "Caf\xC3\xA9 & <x>\"\t.pdb");
    EXPECT_FALSE(read[0].items[1].checked);
    EXPECT_EQ(read[0].items[2].id, "bad\xEF\xBF\xBD.pdb") << "a byte that is no character is written as U+FFFD";
    EXPECT_FALSE(SavedCheckState(read, kApplicationsListNumber, "bin/bible.cab"));
    EXPECT_TRUE(SavedCheckState(read, kApplicationsListNumber, "kjv.pdb")) << "lists are kept apart";
    EXPECT_TRUE(SavedCheckState(read, kDatabasesListNumber, "new.pdb")) << "an unknown item is ticked";

    // An empty list, and no lists at all, take the writer's short forms.
    for (const RememberedSelection& few : {RememberedSelection{{kDatabasesListNumber, {}}}, RememberedSelection{}}) {
        ASSERT_TRUE(SaveListsXml(m_path, TicksOf(few)));
        writersForm();
    }
}

TEST_F(ListsXmlTest, ModulesAreRememberedByTheirPathsAndFormerFilesByTheirNames)
{
    EXPECT_EQ(RememberedId("/inst/a/same.pdb", "/inst"), "a/same.pdb");
    EXPECT_EQ(RememberedId("/inst/kjv.pdb", "/inst"), "kjv.pdb");
    RememberedSelection model = {{kDatabasesListNumber, {{"b/same.pdb", false}, {"same.pdb", false}, {"kjv.pdb", true}}}};
    const RememberedStates states(model);
    EXPECT_FALSE(states.Checked(kDatabasesListNumber, "b/same.pdb", "same.pdb"));
    // This path is not in the model, so the third argument is looked up instead and finds the
    // unticked same.pdb. For c/other.pdb neither name is known, which gives the default, ticked.
    EXPECT_FALSE(states.Checked(kDatabasesListNumber, "a/same.pdb", "same.pdb")) << "the former name answers";
    EXPECT_TRUE(states.Checked(kDatabasesListNumber, "c/other.pdb", "other.pdb"));
    // The new entry is ticked while the former name stays unticked, so a ticked answer shows that
    // the former name was not used.
    model[0].items.insert(model[0].items.begin(), {"a/same.pdb", true});
    EXPECT_TRUE(RememberedStates(model).Checked(kDatabasesListNumber, "a/same.pdb", "same.pdb"))
        << "the path wins over the former name";
}

TEST_F(ListsXmlTest, TheFileIsReplacedOnlyWhenTheTicksChanged)
{
    // The inode number tells a new file put in the old one's place from the old file left alone or
    // written into, which would keep its number.
    auto inode = [&] {
        struct stat info {};
        EXPECT_EQ(::stat(m_path.c_str(), &info), 0);
        return info.st_ino;
    };
    RememberedSelection ticks = {{kDatabasesListNumber, {{"kjv.pdb", true}, {"web.pdb", false}}}};
    ASSERT_TRUE(SaveListsXml(m_path, TicksOf(ticks)));
    const ino_t first = inode();
    ASSERT_TRUE(SaveListsXml(m_path, TicksOf(ticks)));
    EXPECT_EQ(inode(), first) << "the same ticks again leave the file as it was";

    ticks[0].items[1].checked = true;
    ASSERT_TRUE(SaveListsXml(m_path, TicksOf(ticks)));
    EXPECT_NE(inode(), first) << "a changed tick replaces the file";
    RememberedSelection read;
    LoadListsXml(m_path, &read);
    EXPECT_TRUE(SavedCheckState(read, kDatabasesListNumber, "web.pdb"));

    // A file that only starts with the same bytes is not the same file.
    std::ofstream(m_path, std::ios::app) << "<!-- more -->";
    // Appending keeps the inode, so a different number after the save means that the edited file
    // was replaced.
    const ino_t edited = inode();
    ASSERT_TRUE(SaveListsXml(m_path, TicksOf(ticks)));
    EXPECT_NE(inode(), edited);

    // A pipe in the file's place is replaced, not waited on.
    std::filesystem::remove(m_path);
    ASSERT_EQ(::mkfifo(m_path.c_str(), 0600), 0);
    // Opening a pipe for reading normally blocks until somebody opens it for writing, so a save
    // that simply opened the old file to compare it would hang here.
    ASSERT_TRUE(SaveListsXml(m_path, TicksOf(ticks)));
    EXPECT_TRUE(std::filesystem::is_regular_file(m_path));
}

TEST_F(ListsXmlTest, HandEditedFilesAreReadAsFarAsTheyMakeSense)
{
    std::ofstream(m_path) << R"(<anything>
  <list ID="1"><item id="a" checked="0"/><item id="a" checked="1"/><item id="b"/><item id="c" checked="7"/></list>
  <list><item id="d" checked="0"/></list>
  <list ID="x1"><item id="e" checked="0"/></list>
  <other><item id="f" checked="0"/></other>
  <list ID="2"><group><item id="g" checked="0"/></group><p:item xmlns:p="urn:x" id="h" checked="0"/>
    <item xmlns:p="urn:x" p:id="i" checked="0"/><item id="j&amp;k" checked="0"/></list>
  <p:list xmlns:p="urn:x" ID="3"><item id="l" checked="0"/></p:list>
</anything>)";
    RememberedSelection read;
    LoadListsXml(m_path, &read);
    ASSERT_EQ(read.size(), 2u) << "lists without a decimal ID, and names with a prefix, are passed over";
    // Only a list's own children named "item" count, and only attributes without a prefix.
    ASSERT_EQ(read[1].items.size(), 2u);
    // This is the item with p:id: it stays in the list, but since its id has a prefix the id reads
    // as empty. The items g, inside a group, and h, whose element has a prefix, are gone.
    EXPECT_EQ(read[1].items[0].id, "");
    EXPECT_FALSE(read[1].items[0].checked);
    EXPECT_EQ(read[1].items[1].id, "j&k");
    EXPECT_FALSE(read[1].items[1].checked);
    EXPECT_FALSE(SavedCheckState(read, 1, "a")) << "the first match counts";
    // An item without a checked attribute counts as ticked.
    EXPECT_TRUE(SavedCheckState(read, 1, "b"));
    EXPECT_TRUE(SavedCheckState(read, 1, "c")) << "any non-zero is ticked";
    // Its list has no ID, so the item was never taken up and the default answers.
    EXPECT_TRUE(SavedCheckState(read, 1, "d"));
    // The states read straight from the file answer as those of the model read.
    auto sameStates = [&] {
        RememberedStates loaded;
        loaded.Load(m_path);
        // The model is whatever the captured selection holds at the time of the call, so the
        // selection must have been loaded from the current file first.
        const RememberedStates fromModel(read);
        for (int list : {1, 2, 3, 4})
            for (const char* id : {"a", "b", "c", "d", "e", "g", "h", "i", "j&k", "l", "", "new"})
                EXPECT_EQ(loaded.Checked(list, id), fromModel.Checked(list, id)) << list << " " << id;
    };
    sameStates();

    // The selection still holds the two lists from before, so finding it empty also shows that a
    // failed load clears what was there.
    std::ofstream(m_path) << "<lists><list ID=\"1\">";
    LoadListsXml(m_path, &read);
    EXPECT_TRUE(read.empty()) << "a file that does not parse leaves everything ticked";
    // The first root element is complete and unticks item a, but a second root makes the document
    // malformed. Nothing of it may be kept, and the comparison that follows expects the same of
    // the states read straight from the file: a is ticked again.
    std::ofstream(m_path) << "<lists><list ID=\"1\"><item id=\"a\" checked=\"0\"/></list></lists><x/>";
    LoadListsXml(m_path, &read);
    EXPECT_TRUE(read.empty());
    sameStates();
}

}  // namespace
