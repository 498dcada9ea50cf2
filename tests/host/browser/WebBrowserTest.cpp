// The browser control: pages laid out by the engine and drawn on the screen, read back as
// text, links tapped, notices in place of what it does not read, and the site's part.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../win/WinTestSupport.h"
#include "host/browser/OccManager.h"
#include "host/display/Display.h"
#include "host/browser/WebBrowser.h"
#include "host/display/Snapshot.h"
#include "host/gdi/Surface.h"
#include "host/sys/DeviceFolder.h"
#include "tests/TestPictures.h"

using namespace host::browser;

namespace {

// Two links, one to the web and one to a file in the test's folder, so that both ways of following
// a link can be tried on one page. The title must not turn up in the text read back, and the
// `&amp;` must come back as a plain `&`.
constexpr const char* kPage =
    "<html><head><title>Not shown</title></head><body><h1>King James Version</h1>"
    "<p>The Bible of 1611 &amp; its verses.</p>"
    "<p><a href=\"https://www.orvane.example/kjv\">On the web</a></p>"
    "<p><a href=\"other.html\">Another page</a></p></body></html>";

// The list RecordOpen fills. The opener is handed over as a plain function, which can carry no
// state of its own, so the list is a static one and SetUp empties it for each test.
std::vector<std::u16string>& Opened()
{
    static std::vector<std::u16string> opened;
    return opened;
}

bool RecordOpen(const std::u16string& address)
{
    Opened().push_back(address);
    return true;
}

// A site that hands out its own external object and counts what the control asks.
class FakeDispatch : public IDispatch {
public:
    // Release only counts and deletes nothing, as the object lives on the test's stack. The same
    // holds for FakeSite below.
    HRESULT QueryInterface(InterfaceId, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, void**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const char16_t* const*, UINT, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID, WORD, std::u16string*) override { return S_OK; }
    // Starts at 0, so the count is exactly the references others hold.
    ULONG references = 0;
};

// Stands for the program's side of the control: it gives out the external object and may change an
// address before it is followed. The external object belongs to the test and must outlive the
// site.
class FakeSite : public IDocHostUIHandler {
public:
    explicit FakeSite(FakeDispatch* external) : m_external(external) {}
    HRESULT QueryInterface(InterfaceId, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    HRESULT GetExternal(IDispatch** external) override
    {
        // The reference is taken on behalf of the caller, who has to release it, as COM asks of a
        // pointer handed out.
        m_external->AddRef();
        *external = m_external;
        return S_OK;
    }
    HRESULT TranslateUrl(const std::u16string& address, std::u16string* translated) override
    {
        // S_FALSE says that the address was not translated and leaves `translated` untouched; only
        // moved.html is led elsewhere.
        if (address != u"moved.html")
            return S_FALSE;
        *translated = u"other.html";
        return S_OK;
    }
    // Starts at 1, the reference that CreateSite hands to the control. When the control releases
    // it the count is 0, which the site test checks at its end.
    ULONG references = 1;

private:
    FakeDispatch* m_external;
};

// Hands out the one site the test has set and notes the container window it was asked for. Until a
// test sets `site`, it gives null.
class FakeManager : public COccManager {
public:
    IDocHostUIHandler* CreateSite(HWND container) override
    {
        containers.push_back(container);
        return site;
    }
    IDocHostUIHandler* site = nullptr;
    std::vector<HWND> containers;
};

// Each test gets a folder of pages, an empty list of opened addresses and no control container
// manager. The opener and the manager are set through free functions, not on a window, so TearDown
// takes them back before the base class ends its own part.
class WebBrowserTest : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        host::gdi::ResizeScreen(240, 320);
        // A folder of this process's own: each test runs in a process of its own, side by side.
        m_folder = std::filesystem::temp_directory_path() / ("web-browser-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
        std::ofstream(m_folder / "kjv.html") << kPage;
        std::ofstream(m_folder / "other.html") << "<p>The other page.</p>";
        // 1000 pixels high, a red foot and a link on its last 100.
        std::ofstream(m_folder / "tall.html")
            << "<body style=\"margin: 0\"><div style=\"height: 900px\"></div><div style=\"height: 100px; "
               "background-color: #ff0000\"><a href=\"other.html\">Further</a></div></body>";
        // Lies in the folder above the installer's, so that "../" and its name lead to a file that
        // does exist; a refusal then cannot be put down to a missing file.
        std::ofstream(m_folder.parent_path() / Secret()) << "<p>Private words</p>";
        Opened().clear();
        SetNewWindowOpener(RecordOpen);
        AfxEnableControlContainer(nullptr);
        RegisterWebBrowserClass();
    }
    void TearDown() override
    {
        SetNewWindowOpener(nullptr);
        AfxEnableControlContainer(nullptr);
        std::filesystem::remove_all(m_folder);
        std::filesystem::remove(m_folder.parent_path() / Secret());
        WinTest::TearDown();
    }

    // Makes a pane of 150 by 200 at (20, 30) in a parent at the screen's corner. Point (x, y) of
    // the pane is therefore (x + 20, y + 30) on the screen, which the pixel checks below rely on.
    // A second call makes a new parent, and m_parent then names the newer one.
    HWND MakeBrowser()
    {
        m_parent = MakeRecorder(0, 0, 240, 320);
        HWND browser = CreateWindowExW(0, kWebBrowserClass, u"", WS_CHILD | WS_VISIBLE, 20, 30, 150, 200, m_parent,
                                       HMENU(1014), HINSTANCE(), nullptr);
        // Relative addresses are looked up in this folder, so it is set before the first
        // navigation.
        BrowserSetLocalFolder(browser, m_folder.string());
        return browser;
    }
    // A tap at a point of the control's client area, through the input queue as the pen's.
    void Tap(HWND browser, POINT point)
    {
        POINT screen = point;
        // Changes the point in place, hence the copy.
        ClientToScreen(browser, &screen);
        host::display::PushInput({host::display::InputKind::PenDown, screen.x, screen.y, 0});
        host::display::PushInput({host::display::InputKind::PenUp, screen.x, screen.y, 0});
        // The input is only queued until the loop runs; pumping here lets a test check the effect
        // as soon as Tap returns.
        host::win::PumpUntilIdle(1000);
    }
    // A key pressed and let go, through the input queue to the window with the focus.
    void Press(int key)
    {
        host::display::PushInput({host::display::InputKind::KeyDown, 0, 0, key});
        host::display::PushInput({host::display::InputKind::KeyUp, 0, 0, key});
        host::win::PumpUntilIdle(1000);
    }
    static POINT MiddleOf(const RECT& box) { return POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2}; }
    // A page beside the folder, not in it.
    static std::string Secret() { return "web-browser-secret-" + std::to_string(getpid()) + ".html"; }

    std::filesystem::path m_folder;
    HWND m_parent;
};

TEST_F(WebBrowserTest, ADescriptionPageIsLaidOutDrawnAndReadBack)
{
    HWND browser = MakeBrowser();
    ASSERT_EQ(BrowserNavigate(browser, u"kjv.html"), S_OK);
    host::win::PumpUntilIdle(1000);
    HtmlDocument* document = BrowserDocument(browser);
    ASSERT_NE(document, nullptr);
    // One line of text stands for the whole page: paragraphs and heading are joined by single
    // spaces.
    EXPECT_EQ(document->Text(), u"King James Version The Bible of 1611 & its verses. On the web Another page");
    EXPECT_EQ(BrowserLocation(browser), u"kjv.html");
    ASSERT_TRUE(host::display::WriteScreenPng(TestPicturePath("browser-description.png").c_str()));

    std::vector<DocumentLink> links = document->Links();
    // An ASSERT and not an EXPECT, as the lines below index both links.
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].href, u"https://www.orvane.example/kjv");
    EXPECT_LT(links[0].box.bottom, links[1].box.top) << "each link is a paragraph of its own";
    const host::gdi::Surface& screen = host::gdi::Screen();
    // The link is drawn in blue inside its box, the heading in black above it, in the pane.
    auto count = [&](RECT box, bool (*kind)(std::uint32_t)) {
        // The boxes are in the page's coordinates. Adding the pane's place alone is enough here
        // because the page is not scrolled.
        int n = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                n += kind(screen.At(x + 20, y + 30));
        return n;
    };
    // A pixel is 0xRRGGBB. Blue must be above 0xC0 with red and green below 0x40, so 0x0000FF
    // counts and a paler edge such as 0x8080FF does not. Black below is exact.
    auto blue = [](std::uint32_t p) { return (p & 0xFF) > 0xC0 && (p >> 16) < 0x40 && ((p >> 8) & 0xFF) < 0x40; };
    auto black = [](std::uint32_t p) { return p == 0; };
    // Lower bounds, as the number of pixels in a word depends on the font; the checks for no pixel
    // at all are exact.
    EXPECT_GT(count(links[0].box, blue), 10);
    EXPECT_EQ(count(RECT{0, 0, 150, links[0].box.top}, blue), 0);
    EXPECT_GT(count(RECT{0, 0, 150, links[0].box.top}, black), 20);
    EXPECT_EQ(count(links[0].box, black), 0);
    // Column 149 and row 199 are the last of the pane's 150 by 200.
    EXPECT_EQ(screen.At(20 + 149, 30 + 199), 0xFFFFFFu) << "the pane is white where the page has nothing";
    EXPECT_GT(links[0].box.top, 20) << "below the heading";
    EXPECT_LE(links[1].box.right, 150);
}

// Follows both kinds of link on one page. The web link must reach the opener and leave the page
// alone; the local one must replace the page and leave the opener alone.
TEST_F(WebBrowserTest, AWebLinkGoesToTheOpenerOnlyWhenTappedAndALocalOneIsFollowedInPlace)
{
    HWND browser = MakeBrowser();
    BrowserNavigate(browser, u"kjv.html");
    host::win::PumpUntilIdle(1000);
    EXPECT_TRUE(Opened().empty()) << "nothing is opened on load";
    std::vector<DocumentLink> links = BrowserDocument(browser)->Links();
    ASSERT_EQ(links.size(), 2u);

    // Twenty pixels under the last link, where no link's box reaches.
    Tap(browser, POINT{links[0].box.left, links[1].box.bottom + 20});
    EXPECT_TRUE(Opened().empty()) << "a tap beside the links opens nothing";
    Tap(browser, MiddleOf(links[0].box));
    // Comparing the whole list also shows that one tap opens the address once, not twice.
    EXPECT_EQ(Opened(), std::vector<std::u16string>{u"https://www.orvane.example/kjv"});
    EXPECT_EQ(BrowserLocation(browser), u"kjv.html") << "the pane stays on its page";

    Tap(browser, MiddleOf(links[1].box));
    EXPECT_EQ(BrowserDocument(browser)->Text(), u"The other page.");
    // Still the one address from before: the local link did not go through the opener.
    EXPECT_EQ(Opened().size(), 1u);
}

// Sends one pane to each address in turn and compares the whole text, so every notice must replace
// the one before it. The blank page comes last and must leave nothing behind.
TEST_F(WebBrowserTest, WhatTheControlDoesNotReadIsShownAsANotice)
{
    HWND browser = MakeBrowser();
    // A pipe would stop the pane at its open; a link could lead anywhere; a page too large is
    // there, and says so.
    ASSERT_EQ(::mkfifo((m_folder / "fifo.html").c_str(), 0600), 0);
    // The target is a page in the same folder that could be shown by its own name, so the notice
    // can only be due to the link.
    std::filesystem::create_symlink("other.html", m_folder / "link.html");
    std::filesystem::create_directories(m_folder / "folder.html");
    // 1 << 20 is 1048576, the largest size allowed, and the file is one byte longer: the 1048577
    // of the notice.
    std::ofstream(m_folder / "large.html") << std::string((1 << 20) + 1, 'x');
    struct Case {
        std::u16string address;
        std::u16string text;
    } cases[] = {
        {u"https://www.orvane.example/kjv",
         u"This description is a page on the web: https://www.orvane.example/kjv Tap the address to open it in your "
         u"web browser."},
        {u"../" + host::sys::FromUtf8(Secret()),
         u"This page is not shown: it lies outside the installer's folder. " + host::sys::FromUtf8(Secret())},
        {u"missing.html", u"This page cannot be found. missing.html"},
        {u"fifo.html", u"This page is not shown: it is not a regular file. fifo.html"},
        {u"folder.html", u"This page is not shown: it is not a regular file. folder.html"},
        {u"link.html", u"This page is not shown: it passes through a link, and links are not followed. link.html"},
        {u"large.html",
         u"This page is not shown: it is 1048577 bytes long, and a description page may be at most 1048576 bytes. "
         u"large.html"},
        {u"javascript:alert(1)", u"This address cannot be shown here. javascript:alert(1)"},
        {u"about:blank", u""},
    };
    for (const Case& c : cases) {
        BrowserNavigate(browser, c.address);
        EXPECT_EQ(BrowserDocument(browser)->Text(), c.text) << host::sys::ToUtf8(c.address);
    }
    // The notice's link is the address itself, tapped like any other; markup in an address is text.
    const std::u16string marked = u"https://www.orvane.example/a\"><b>b</b>";
    BrowserNavigate(browser, marked);
    ASSERT_EQ(BrowserDocument(browser)->Links().size(), 1u);
    EXPECT_EQ(BrowserDocument(browser)->Links()[0].href, marked);
    EXPECT_NE(BrowserDocument(browser)->Text().find(marked), std::u16string::npos);
    BrowserNavigate(browser, u"https://www.orvane.example/kjv");
    // The pane is drawn and its messages handled before the link is tapped.
    host::win::PumpUntilIdle(1000);
    Tap(browser, MiddleOf(BrowserDocument(browser)->Links().at(0).box));
    EXPECT_EQ(Opened(), std::vector<std::u16string>{u"https://www.orvane.example/kjv"});
}

// Walks one page through keys, wheel and taps, each step starting from the scroll position the
// last one left, so the order of the steps matters.
TEST_F(WebBrowserTest, APageTallerThanThePaneScrollsByTheKeysOnceThePaneHasTheFocus)
{
    HWND browser = MakeBrowser();
    BrowserNavigate(browser, u"tall.html");
    host::win::PumpUntilIdle(1000);
    // The reference is kept through the whole test, also after the link is followed: the new page
    // is then read from this same document.
    HtmlDocument& document = *BrowserDocument(browser);
    ASSERT_EQ(document.Height(), 1000);
    EXPECT_EQ(document.ScrollRange(), 800) << "the page overhangs the pane of 200 by 800";
    const host::gdi::Surface& screen = host::gdi::Screen();
    // Counts pure red down one column of the pane, screen column 95, over its 200 rows from 30 to
    // 229. The column must lie clear of the link's text, whose pixels are not red.
    auto redInPane = [&] {
        int n = 0;
        for (int y = 30; y < 230; ++y)
            n += screen.At(20 + 75, y) == 0xFF0000u;
        return n;
    };
    EXPECT_EQ(redInPane(), 0) << "the foot lies below the pane";

    // The pane has not been tapped yet, so the key must leave it where it is.
    Press(VK_DOWN);
    EXPECT_EQ(document.ScrollTop(), 0) << "keys reach the pane only with the focus";
    // This tap gives the pane the focus. It falls on the empty upper part of the page and so
    // follows no link.
    Tap(browser, POINT{75, 100});
    // Each key from where the one before left the page: a line, a pane less a line, the ends.
    struct Step {
        int key;
        int top;
    } steps[] = {
        {VK_DOWN, 16},  {VK_NEXT, 200}, {VK_UP, 184}, {VK_END, 800}, {VK_DOWN, 800},
        {VK_NEXT, 800}, {VK_PRIOR, 616}, {VK_HOME, 0}, {VK_UP, 0},   {VK_PRIOR, 0},
    };
    for (const Step& step : steps) {
        Press(step.key);
        EXPECT_EQ(document.ScrollTop(), step.top) << "after key " << step.key;
    }
    // The wheel over the pane, with or without the focus: three lines a notch.
    host::display::PushInput({host::display::InputKind::Wheel, 20 + 75, 30 + 100, -2 * host::display::kWheelNotch});
    host::win::PumpUntilIdle(1000);
    EXPECT_EQ(document.ScrollTop(), 96);
    // Takes the focus away from the pane, so the next turn shows that the wheel does not need it.
    SetFocus(m_parent);
    host::display::PushInput({host::display::InputKind::Wheel, 20 + 75, 30 + 100, host::display::kWheelNotch});
    host::win::PumpUntilIdle(1000);
    EXPECT_EQ(document.ScrollTop(), 48);
    // Gives the focus back for the End key.
    Tap(browser, POINT{75, 100});
    Press(VK_END);
    // Scrolled to 800, the pane shows page rows 800 to 999. The red part starts at 900, which is
    // pane row 100, and fills the rest.
    EXPECT_EQ(redInPane(), 100) << "the foot fills the pane's last 100 lines";
    // Pane row 99 is page row 899, the last one above the red.
    EXPECT_EQ(screen.At(20 + 75, 30 + 99), 0xFFFFFFu);

    // A tap goes to the page where it is drawn: the link now in sight.
    std::vector<DocumentLink> links = document.Links();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].box.top, 900) << "links keep the page's own places";
    // The page's place less the scroll gives the pane's place: 900 - 800 + 4 = 104.
    Tap(browser, POINT{links[0].box.left + 2, links[0].box.top - 800 + 4});
    EXPECT_EQ(document.Text(), u"The other page.");
    EXPECT_EQ(document.ScrollTop(), 0) << "another page starts at its top";
    EXPECT_EQ(document.ScrollRange(), 0) << "a page shorter than the pane does not scroll";
    // The pane was tapped a moment ago; the key is pressed to show that a page without a scroll
    // range stays at 0.
    Press(VK_DOWN);
    EXPECT_EQ(document.ScrollTop(), 0);
}

// Checks the order a caller has to keep: navigate once so that there is a document, then InitNew,
// then Load with the markup itself.
TEST_F(WebBrowserTest, ADocumentIsLoadedInPlaceOnlyOnceTheControlHasOne)
{
    HWND browser = MakeBrowser();
    EXPECT_EQ(BrowserDocument(browser), nullptr) << "no document before the first navigation";
    BrowserNavigate(browser, u"about:blank");
    HtmlDocument* document = BrowserDocument(browser);
    ASSERT_NE(document, nullptr);
    // A document of its own, outside any control, on which InitNew has not been called.
    HtmlDocument fresh;
    EXPECT_EQ(fresh.Load("<p>x</p>"), E_FAIL) << "Load needs InitNew first";
    // Load replaces the blank page without a navigation, so no file or address is involved.
    ASSERT_EQ(document->InitNew(), S_OK);
    ASSERT_EQ(document->Load("<p>Find <a href=\"https://a.example/\">a</a> and <a href=\"https://b.example/\">b</a>.</p>"),
              S_OK);
    EXPECT_EQ(document->Text(), u"Find a and b.");
    EXPECT_EQ(document->Links().size(), 2u);
}

// Checks what passes between the control and the program's site: the site made with the control,
// the address it translates, the object it gives, and the references held on both.
TEST_F(WebBrowserTest, TheProgramsSiteGivesTheExternalObjectAndMayTranslateAddresses)
{
    FakeDispatch external;
    FakeSite site(&external);
    FakeManager manager;
    manager.site = &site;
    // Must come before MakeBrowser: the site is asked for while the control is being created, as
    // the list of containers shows before any navigation.
    AfxEnableControlContainer(&manager);
    HWND browser = MakeBrowser();
    EXPECT_EQ(manager.containers, std::vector<HWND>{m_parent});
    // The folder has no moved.html, so the other page can only appear if the site's translation
    // was used.
    BrowserNavigate(browser, u"moved.html");
    EXPECT_EQ(BrowserDocument(browser)->Text(), u"The other page.");
    EXPECT_EQ(BrowserDocument(browser)->External(), &external);
    // This is the reference GetExternal took. The External() call above added none, or the count
    // would be 2.
    EXPECT_EQ(external.references, 1u) << "the document holds one reference";
    // Destroying the window must release both: the external object goes from 1 to 0, and so does
    // the site.
    DestroyWindow(browser);
    EXPECT_EQ(external.references, 0u);
    EXPECT_EQ(site.references, 0u) << "the control lets its site go";
}

}  // namespace

// A page loaded into a pane that is then made narrower, before anything draws or reads it, is
// laid out at the pane's new width: as the page loaded after the change is.
TEST_F(WebBrowserTest, APageLoadedBeforeItsPaneIsResizedIsLaidOutAtTheNewWidth)
{
    // Long enough to wrap differently at 150 and at 100 pixels. The link after it moves down with
    // the added lines, so its box shows the layout's width as well.
    std::ofstream(m_folder / "words.html")
        << "<p>In the beginning God created the heaven and the earth. And the earth was without form, and void; and "
           "darkness was upon the face of the deep.</p><p><a href=\"other.html\">Further</a></p>";
    HWND wide = MakeBrowser();
    BrowserNavigate(wide, u"words.html");
    HWND resizedAfter = MakeBrowser();
    BrowserNavigate(resizedAfter, u"words.html");
    // Nothing is pumped or read between the navigation and this call. A pump here could draw the
    // page at the old width first, and the test would no longer cover the case it is for.
    MoveWindow(resizedAfter, 20, 30, 100, 200, FALSE);
    HWND resizedBefore = MakeBrowser();
    MoveWindow(resizedBefore, 20, 30, 100, 200, FALSE);
    BrowserNavigate(resizedBefore, u"words.html");

    // The first look at either narrow page comes after its pane has the final size.
    const HtmlDocument& after = *BrowserDocument(resizedAfter);
    const HtmlDocument& before = *BrowserDocument(resizedBefore);
    EXPECT_EQ(after.Height(), before.Height());
    // Equal heights alone would also be found if both pages had kept the old width; the wide pane
    // rules that out.
    EXPECT_GT(after.Height(), BrowserDocument(wide)->Height()) << "the narrower pane wraps the words on more lines";
    ASSERT_EQ(after.Links().size(), 1u);
    ASSERT_EQ(before.Links().size(), 1u);
    const RECT a = after.Links()[0].box, b = before.Links()[0].box;
    // RECT has no comparison of its own, so the four sides are compared as lists, which also print
    // when they differ.
    EXPECT_EQ(std::vector<LONG>({a.left, a.top, a.right, a.bottom}), std::vector<LONG>({b.left, b.top, b.right, b.bottom}));
    EXPECT_EQ(after.Text(), before.Text());
}
