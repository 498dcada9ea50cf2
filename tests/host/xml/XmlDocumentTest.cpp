// The document object: what is well-formed and what is refused (document types, external
// entities, size), the tree as read, building and saving a document, and a failed save.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "host/sys/FileFaults.h"
#include "host/xml/XMLDOMDocument.h"
#include "host/xml/XmlElementView.h"
#include "host/xml/XmlNames.h"
#include "tests/host/sys/StorageTestRoot.h"

namespace {

using host::xml::NODE_COMMENT;
using host::xml::NODE_ELEMENT;
using host::xml::NODE_TEXT;
using host::xml::XMLDOMDocument;
using host::xml::XMLDOMNodePtr;

// For the tests that put files on disk; those that parse from strings use plain TEST.
class XmlDocumentTest : public storage_test::DeviceRootTest {};

TEST(XmlParseTest, OnlyWellFormedDocumentsWithoutADocumentTypeLoad) {
    struct Case {
        const char16_t* text;
        bool loads;
    };
    // In the last row each entity is ten times the one before: a is 10 characters, b 100, c 1000
    // and d 10000, so the attribute alone would come to 100000.
    const Case cases[] = {
        {u"<lists/>", true},
        {u"<?xml version=\"1.0\"?>\n<!-- c --><a><b x='1'/>text</a>", true},
        {u"<a>&amp;&lt;&#x3B2;</a>", true},
        {u"", false},
        {u"<a>", false},
        {u"<a></b>", false},
        {u"<a/><b/>", false},
        {u"just text", false},
        {u"<a b=\"1\" b=\"2\"/>", false},
        {u"<a>&undeclared;</a>", false},
        // A document type that names a file or declares anything is refused before either is
        // read; a bare one only names the root.
        {u"<!DOCTYPE a><a/>", true},
        {u"<?xml version=\"1.0\"?>\n<!DOCTYPE a  >\n<a>&amp;</a>", true},
        {u"<!DOCTYPE a><a>&undeclared;</a>", false},
        {u"<!DOCTYPE a []><a/>", false},
        {u"<!DOCTYPE a PUBLIC \"-//x//y\" \"http://example.org/a.dtd\"><a/>", false},
        {u"<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>", false},
        {u"<!DOCTYPE a SYSTEM \"file:///etc/hostname\"><a/>", false},
        {u"<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/hostname\">]><a>&e;</a>", false},
        {u"<a v=\"&undeclared;\"/>", false},
        {u"<a><b>t</a></b>", false},
        {u"<p:a/>", true},  // an undeclared prefix is read as part of the name
        {u"<a xmlns:p=\"u\" p:b=\"1\" p:b=\"2\"/>", false},
        {u"<a>\x01</a>", false},
        {u"<!DOCTYPE a [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         u"<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
         u"<a v=\"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">&d;&d;&d;&d;</a>",
         false},
    };
    // Nesting deeper than the parser allows is refused by both for the same reason.
    std::u16string deep;
    // All 300 elements are closed again, so the text is well-formed and its depth is the only
    // ground for refusing it.
    for (int i = 0; i < 300; ++i) deep += u"<a>";
    for (int i = 0; i < 300; ++i) deep += u"</a>";
    XMLDOMDocument deepTree;
    host::xml::ReadOnlyDocument deepView;
    EXPECT_FALSE(deepTree.loadXML(deep));
    EXPECT_FALSE(deepView.loadXML(deep));
    EXPECT_EQ(deepView.parseError().reason, deepTree.parseError().reason);
    for (const Case& c : cases) {
        // Narrows the text one unit at a time, which is enough for a failure message.
        const std::string shown(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        XMLDOMDocument document;
        EXPECT_EQ(document.loadXML(c.text), c.loads) << shown;
        EXPECT_EQ(document.documentElement() != nullptr, c.loads);
        // The read-only document refuses the same, for the same reason on the same line.
        host::xml::ReadOnlyDocument viewed;
        EXPECT_EQ(viewed.loadXML(c.text), c.loads) << shown;
        EXPECT_EQ(static_cast<bool>(viewed.documentElement()), c.loads) << shown;
        // Compared for the rows that load as well, so both documents must also leave the same
        // error state after a success.
        EXPECT_EQ(viewed.parseError().errorCode, document.parseError().errorCode) << shown;
        EXPECT_EQ(viewed.parseError().reason, document.parseError().reason) << shown;
        EXPECT_EQ(viewed.parseError().line, document.parseError().line) << shown;
    }
}

TEST(XmlViewTest, ElementsAndAttributesAreFoundAsTheTreeNamesThem) {
    // The second databases element carries the hard values. In amp, "&amp;#38;" must give the five
    // characters "&#38;" and not be decoded a second time. In spaced, the tab and line break are
    // raw, so the view has to normalize them just as the tree does.
    const char16_t* text =
        u"<setup xmlns=\"u\" xmlns:p=\"v\"><!-- c -->\n  <databases/>text<p:fonts/>\n"
        u"  <databases><database name=\"KJV\" file=\"\" url='a&amp;b&#x3B2;' p:name=\"q\" amp=\"&#38;&amp;#38;&#60;&lt;&quot;\"\n"
        u"   spaced=\" a\tb\nc \"/><?pi x?>"
        u"<database name=\"two\"/></databases></setup>";
    XMLDOMDocument document;
    host::xml::ReadOnlyDocument viewed;
    ASSERT_TRUE(document.loadXML(text));
    ASSERT_TRUE(viewed.loadXML(text));
    const host::xml::ElementView root = viewed.documentElement();
    EXPECT_TRUE(root.Is("setup"));
    // The sections in order, the prefixed one by its qualified name.
    std::vector<std::string> sections;
    // FirstChild and Next step over the comment and the text between the elements, so only the
    // three elements turn up.
    for (host::xml::ElementView section = root.FirstChild(); section; section = section.Next())
        sections.push_back(section.Is("databases") ? "databases" : section.Is("p:fonts") ? "p:fonts" : "?");
    EXPECT_EQ(sections, (std::vector<std::string>{"databases", "p:fonts", "databases"}));
    // The prefix is part of the name, so "fonts" does not find p:fonts.
    EXPECT_FALSE(root.FirstChild("fonts"));
    // Next with a name passes over p:fonts to reach the second databases.
    const host::xml::ElementView second = root.FirstChild("databases").Next("databases");
    ASSERT_TRUE(second);
    const host::xml::ElementView database = second.FirstChild("database");
    EXPECT_TRUE(database.Next("database"));
    EXPECT_FALSE(database.Next("database").Next("database"));
    // The tree, unlike the view, counts comments and text: comment 0, databases 1, text 2, p:fonts
    // 3, databases 4. The white space between them makes no node and takes no index.
    const XMLDOMNodePtr& tree = document.documentElement()->childNodes()[4]->childNodes()[0];
    for (const char* name : {"name", "file", "url", "p:name", "amp", "spaced", "folder", "NAME", "xmlns", "xmlns:p"}) {
        // Starts with a marker because a missing attribute must empty the string, not leave it as
        // it was: for "folder" the expected value is "".
        std::string value = "stale";
        const bool found = database.Attribute(name, &value);
        const std::optional<std::u16string> expected = tree->getAttribute(host::xml::FromUtf8(name));
        EXPECT_EQ(found, expected.has_value()) << name;
        EXPECT_EQ(value, host::xml::ToUtf8(expected.value_or(u""))) << name;
    }
    std::string value;
    // A namespace declaration is read like any other attribute, on the element that carries it.
    EXPECT_TRUE(root.Attribute("xmlns:p", &value));
    EXPECT_EQ(value, "v");
    EXPECT_TRUE(database.Attribute("url", &value));
    EXPECT_EQ(value, "a&b\xCE\xB2");
}

TEST_F(XmlDocumentTest, ElementsAsTheyAreReadAnswerAsTheirViewsInTheDocument) {
    // Names with and without prefixes, and names that only begin or end like one.
    MakeFile("setup.xml",
             "<setup xmlns:p=\"v\"><databases>text<database name=\"KJV\" file=\"\" p:name=\"q\" amp=\"&#38;&amp;#38;\">"
             "<p:fonts p:file=\"f\" name=\"n\"/></database></databases><p:fonts/><!-- c --><p/></setup>");
    // Besides the real names, this holds near misses that a careless comparison of prefix or
    // length would accept, such as "p:font", "p:fontsx", "nam" and the empty name.
    const char* names[] = {"setup", "databases", "database", "p:fonts", "fonts", "p", "p:", ":fonts", "p:font",
                           "p:fontsx", "p-fonts", "data", "name", "file", "p:name", "amp", "p:file", "p-file",
                           "folder", "nam", ":name", ""};
    // Each element's depth, then its answer to every name and the value of each attribute found.
    auto answers = [&](int depth, auto is, auto attribute) {
        std::vector<std::string> said{std::to_string(depth)};
        for (const char* name : names) {
            std::string value = "stale";
            const bool found = attribute(name, &value);
            said.push_back(std::string(is(name) ? "is " : "") + (found ? "has " : "none ") + value);
        }
        return said;
    };
    host::xml::ReadOnlyDocument document;
    ASSERT_TRUE(document.load(m_root / "setup.xml"));
    std::vector<std::vector<std::string>> viewed;
    // Takes itself as a parameter because a lambda cannot call itself by name. The loop follows
    // siblings and the recursion goes down, so an element is listed before its children, in the
    // order of the start tags.
    auto walk = [&](auto& self, host::xml::ElementView element, int depth) -> void {
        for (; element; element = element.Next()) {
            viewed.push_back(answers(
                depth, [&](const char* name) { return element.Is(name); },
                [&](const char* name, std::string* value) { return element.Attribute(name, value); }));
            self(self, element.FirstChild(), depth + 1);
        }
    };
    walk(walk, document.documentElement(), 0);
    // setup, databases, database, the p:fonts inside it, the outer p:fonts and p. The count keeps
    // the comparison below from passing on two empty lists.
    ASSERT_EQ(viewed.size(), 6u);

    // The callback captures nothing, so the list it fills and the lambda that makes the answers
    // reach it through the context pointer. Both live in this function and outlast the call.
    struct Reading {
        std::vector<std::vector<std::string>> said;
        decltype(answers)& answer;
    } reading{{}, answers};
    host::xml::XMLDOMParseError error;
    ASSERT_TRUE(host::xml::ReadElements(
        m_root / "setup.xml",
        [](const host::xml::StartedElement& element, void* context) {
            Reading& reading = *static_cast<Reading*>(context);
            // The answers are copied into strings during the callback, so nothing refers to the
            // element after it returns.
            reading.said.push_back(reading.answer(
                element.Depth(), [&](const char* name) { return element.Is(name); },
                [&](const char* name, std::string* value) { return element.Attribute(name, value); }));
        },
        &reading, &error));
    EXPECT_EQ(reading.said, viewed);
}

TEST(XmlParseTest, TheTreeKeepsElementsTextAndCommentsInDocumentOrder) {
    XMLDOMDocument document;
    ASSERT_TRUE(document.loadXML(u"<setup>\n  <databases>\n    <database name=\"KJV\" file=\"\" url='a&amp;b'/>\n"
                                 u"    <!-- note -->\n    <database>x &lt; y</database>\n  </databases>\n</setup>"));
    XMLDOMNodePtr root = document.documentElement();
    EXPECT_EQ(root->nodeName(), u"setup");
    ASSERT_EQ(root->childNodes().size(), 1u);  // white space between elements is no node
    // Two database elements with the comment between them. The comment keeps its place in the
    // order.
    const auto& databases = root->childNodes()[0]->childNodes();
    ASSERT_EQ(databases.size(), 3u);
    EXPECT_EQ(databases[0]->nodeType(), NODE_ELEMENT);
    EXPECT_EQ(databases[0]->getAttribute(u"name"), u"KJV");
    EXPECT_EQ(databases[0]->getAttribute(u"file"), u"");  // present but empty
    EXPECT_EQ(databases[0]->getAttribute(u"folder"), std::nullopt);
    EXPECT_EQ(databases[0]->getAttribute(u"NAME"), std::nullopt);  // names are case-sensitive
    // The value is stored decoded, so the "&amp;" of the source is a single character here.
    EXPECT_EQ(databases[0]->getAttribute(u"url"), u"a&b");
    EXPECT_EQ(databases[1]->nodeType(), NODE_COMMENT);
    EXPECT_EQ(databases[1]->nodeName(), u"#comment");
    ASSERT_EQ(databases[2]->childNodes().size(), 1u);
    EXPECT_EQ(databases[2]->childNodes()[0]->nodeType(), NODE_TEXT);
    EXPECT_EQ(databases[2]->childNodes()[0]->text(), u"x < y");
}

TEST_F(XmlDocumentTest, ABuiltDocumentIsSavedAndReadBack) {
    XMLDOMDocument document;
    ASSERT_TRUE(document.loadXML(u"<lists/>"));
    XMLDOMNodePtr list = document.createElement(u"list");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->setAttribute(u"ID", u"1"));
    // Holds the characters that have a meaning in markup, a tab, and two letters outside ASCII, so
    // that one value exercises both escaping and UTF-8.
    const std::u16string awkward = u"a&b\"c'<d>\t\u00E9\u03B2.pdb";
    for (const std::u16string& id : {std::u16string(u"kjv.pdb"), awkward}) {
        XMLDOMNodePtr item = document.createElement(u"item");
        item->setAttribute(u"id", id);
        item->setAttribute(u"checked", u"0");
        item->setAttribute(u"checked", u"1");  // set again: replaced, not doubled
        EXPECT_TRUE(list->appendChild(item));
    }
    EXPECT_TRUE(document.documentElement()->appendChild(list));
    std::filesystem::path file = m_root / "lists.xml";
    ASSERT_TRUE(document.save(file));
    // Compared byte for byte: no indentation, attributes in the order they were first set, and a
    // line feed at the end. The tab is written as "&#9;" because a parser turns a raw one in an
    // attribute into a space, and the id would then not come back equal. The apostrophe stays as
    // it is, since the values stand in double quotes.
    EXPECT_EQ(ReadMachineFile("lists.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lists><list ID=\"1\"><item id=\"kjv.pdb\" checked=\"1\"/>"
              "<item id=\"a&amp;b&quot;c'&lt;d&gt;&#9;\xC3\xA9\xCE\xB2.pdb\" checked=\"1\"/></list></lists>\n");

    XMLDOMDocument again;
    ASSERT_TRUE(again.load(file));
    const auto& items = again.documentElement()->childNodes()[0]->childNodes();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1]->getAttribute(u"id"), awkward);
    // Comparing the written form of both covers the whole tree, not just the attribute checked
    // above.
    EXPECT_EQ(again.xml(), document.xml());
}

// Raw tabs and line feeds may stand in text but are references in attributes. A carriage return is
// a reference in both, as reading would turn a raw one into a line feed. The characters "c]]>d<&"
// cannot stand in one CDATA section, so they are split into "c]]" and ">d<&".
TEST(XmlWriteTest, ADocumentReadIsWrittenBackAsItWasRead) {
    // Each text as the writer makes it: what is read back is written the same way again.
    const char16_t* cases[] = {
        u"<a xmlns=\"u\" xmlns:p=\"v\" p:k=\"x&#9;y&#10;z&#13;&quot;&amp;&lt;&gt;'\"/>",
        u"<a>t\"\t\n&#13;&lt;&gt;&amp;'\u00E9</a>",
        u"<a><![CDATA[c]]]]><![CDATA[>d<&]]>e<!--n--><?p q?></a>",
        u"<a b=\"\u03B2\"><c/><d e=\"\"/></a>",
    };
    for (const char16_t* text : cases) {
        XMLDOMDocument document;
        ASSERT_TRUE(document.loadXML(text));
        // The sources have neither the declaration nor the final line feed; the writer adds both.
        EXPECT_EQ(document.xml(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + host::xml::ToUtf8(text) + "\n");
    }
}

TEST(XmlTreeTest, AppendingMovesANodeAndRefusesCycles) {
    XMLDOMDocument document;
    ASSERT_TRUE(document.loadXML(u"<a><b/><c/></a>"));
    XMLDOMNodePtr a = document.documentElement();
    XMLDOMNodePtr b = a->childNodes()[0];
    XMLDOMNodePtr c = a->childNodes()[1];
    // b still has a as its parent here. Appending it elsewhere takes it out of a, so the output
    // shows it once, inside c.
    EXPECT_TRUE(c->appendChild(b));
    EXPECT_EQ(document.xml(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a><c><b/></c></a>\n");
    // By now a holds c and c holds b, so putting a under b would close a ring. Appending c to
    // itself is the shortest such ring.
    EXPECT_FALSE(b->appendChild(a));
    EXPECT_FALSE(c->appendChild(c));
    EXPECT_FALSE(a->appendChild(nullptr));
    // A name may not begin with a digit, be empty or contain a space. createElement answers with
    // null, setAttribute with false.
    EXPECT_EQ(document.createElement(u"1bad"), nullptr);
    EXPECT_EQ(document.createElement(u""), nullptr);
    EXPECT_EQ(document.createElement(u"a b"), nullptr);
    EXPECT_FALSE(a->setAttribute(u"x y", u"1"));
    EXPECT_FALSE(a->setAttribute(u"", u"1"));

    // A node kept after its tree is gone can join another tree.
    XMLDOMDocument other;
    ASSERT_TRUE(other.loadXML(u"<z/>"));
    // Replacing the document and dropping a and c leaves b as the only handle kept from the old
    // tree, so its former parent must not hinder the append.
    document = XMLDOMDocument();
    a.reset();
    c.reset();
    EXPECT_TRUE(other.documentElement()->appendChild(b));
    EXPECT_EQ(other.xml(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<z><b/></z>\n");
}

TEST_F(XmlDocumentTest, FilesThatCannotBeReadLeaveAnEmptyDocument) {
    // The x's alone reach the limit, and the tags put the file 7 bytes over it.
    MakeFile("big.xml", "<a>" + std::string(host::xml::kMaxDocumentBytes, 'x') + "</a>");
    MakeFolder("folder.xml");
    MakeFile("good.xml", "<a/>");
    // A pipe in a file's place would stop a blocking open until something wrote to it.
    ASSERT_EQ(::mkfifo((m_root / "pipe.xml").c_str(), 0600), 0);
    // The target is relative to the link's own folder, so the link leads to a file that would
    // load. It is refused for being a link, not for what it points to.
    std::filesystem::create_symlink("good.xml", m_root / "link.xml");
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"big.xml", "the document is larger than 8 MB"},
        {"folder.xml", "the file is not a regular file"},
        {"missing.xml", "the file does not exist"},
        {"pipe.xml", "the file is not a regular file"},
        {"link.xml", "the file passes through a link"},
    };
    for (const auto& c : cases) {
        XMLDOMDocument document;
        // A good load first, so that the failed one has a tree to clear; an unused document would
        // be empty anyway.
        ASSERT_TRUE(document.load(m_root / "good.xml"));
        EXPECT_EQ(document.parseError().errorCode, 0);
        EXPECT_FALSE(document.load(m_root / c.name)) << c.name;
        EXPECT_EQ(document.documentElement(), nullptr) << c.name;
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the reason begins with the given words and lets more follow.
        EXPECT_EQ(host::xml::ToUtf8(document.parseError().reason).rfind(c.reason, 0), 0u)
            << c.name << ": " << host::xml::ToUtf8(document.parseError().reason);
        EXPECT_FALSE(document.save(m_root / "out.xml"));  // nothing to save
    }
}

TEST_F(XmlDocumentTest, AFailedSaveLeavesTheOldFileWhole) {
    MakeFile("lists.xml", "<old/>");
    XMLDOMDocument document;
    ASSERT_TRUE(document.loadXML(u"<lists/>"));
    // One failure at each stage of a save, up to the rename, when the new content has already been
    // written.
    for (host::sys::FileOperation step : {host::sys::FileOperation::Create, host::sys::FileOperation::Write,
                                          host::sys::FileOperation::Flush, host::sys::FileOperation::Rename}) {
        host::sys::testing::FailFileOperation(step, 1);
        EXPECT_FALSE(document.save(m_root / "lists.xml"));
        EXPECT_EQ(ReadMachineFile("lists.xml"), "<old/>");
        // The unfinished new file must not stay behind beside the old one.
        EXPECT_FALSE(MachineExists("lists.xml.new"));
        // Removes the fault before the next round, so that each round fails only at its own step
        // and none is left for later tests.
        host::sys::testing::ClearFileFaults();
    }
}

}  // namespace
