// Files are read in the encoding they declare or mark; text given as characters is taken
// as it stands whatever its declaration says.
#include <gtest/gtest.h>

#include "host/xml/XMLDOMDocument.h"
#include "tests/host/sys/StorageTestRoot.h"

namespace {

// Writes small XML files as raw bytes, loads them through XMLDOMDocument and compares the
// attribute v with the characters expected. MakeFile and m_root come from the device fixture, and
// each case overwrites the same setup.xml. The second test needs no file, since it hands over
// characters directly.
class XmlEncodingTest : public storage_test::DeviceRootTest {};

TEST_F(XmlEncodingTest, AFileIsReadInItsDeclaredEncoding) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string value;
    };
    // The length is given because the text is full of zero bytes, which would end a plain C string
    // early: a 2-byte mark plus 10 characters of 2 bytes makes 22.
    const std::string utf16le("\xFF\xFE<\0a\0 \0v\0=\0\"\0\xB2\x03\"\0/\0>\0", 22);
    const std::string utf16be("\xFE\xFF\0<\0a\0 \0v\0=\0\"\x03\xB2\0\"\0/\0>", 22);
    // The single-byte cases depend on the declared name: 0x80 is the euro sign in windows-1252 but
    // a control character in ISO-8859-1, and 0xE2 is beta in ISO-8859-7 but U+00E2 in
    // windows-1252.
    const Case cases[] = {
        {"undeclared UTF-8", "<a v=\"\xC3\xA9\"/>", u"\u00E9"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF<a v=\"\xC3\xA9\"/>", u"\u00E9"},
        {"windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a v=\"\xE9\x80\"/>", u"\u00E9\u20AC"},
        {"ISO-8859-7", "<?xml version=\"1.0\" encoding=\"ISO-8859-7\"?><a v=\"\xE2\"/>", u"\u03B2"},
        {"UTF-16LE with its mark", utf16le, u"\u03B2"},
        {"UTF-16BE with its mark", utf16be, u"\u03B2"},
    };
    for (const Case& c : cases) {
        MakeFile("setup.xml", c.bytes);
        host::xml::XMLDOMDocument document;
        ASSERT_TRUE(document.load(m_root / "setup.xml")) << c.name;
        EXPECT_EQ(document.documentElement()->getAttribute(u"v"), c.value) << c.name;
    }
    // In UTF-8 the byte 0xE9 must be followed by two continuation bytes, and here a quote follows,
    // so the load has to fail rather than guess an encoding.
    MakeFile("setup.xml", "<a v=\"\xE9\"/>");  // not UTF-8, and nothing says otherwise
    host::xml::XMLDOMDocument document;
    EXPECT_FALSE(document.load(m_root / "setup.xml"));
}

TEST(XmlTextEncodingTest, TextIsTakenAsCharactersWhateverItsDeclarationSays) {
    host::xml::XMLDOMDocument document;
    // Beta has no place in windows-1252, so a detour through the declared encoding would lose it.
    ASSERT_TRUE(document.loadXML(u"<?xml version=\"1.0\" encoding=\"windows-1252\"?><setupxmldata>"
                                 u"<database name=\"G\u00E9n\u00E8se \u03B2\"/></setupxmldata>"));
    EXPECT_EQ(document.documentElement()->childNodes()[0]->getAttribute(u"name"), u"G\u00E9n\u00E8se \u03B2");
}

}  // namespace
