// The description pane's site: what it answers the browser, call by call.
#include <gtest/gtest.h>

#include <functional>

#include "host/win/WinConstants.h"
#include "setup/catalogue/CustomControlSite.h"
#include "setup/catalogue/ExternalDispatch.h"

namespace {

// Asks the site each of its calls directly, with a made-up window handle and no browser. The site
// is created with new and counts its references: the fixture owns the first one and gives it up in
// TearDown, so a test must release whatever it gains itself. The external object is a member
// beside it and outlives that release.
class CustomControlSiteTest : public ::testing::Test {
protected:
    void TearDown() override { m_site->Release(); }

    // A plain member whose count starts at 0, so dropping its last reference must not delete it.
    CExternalDispatch m_external;
    CCustomControlSite* m_site = new CCustomControlSite(HWND(7), &m_external);
};

TEST_F(CustomControlSiteTest, EveryCallIsAnsweredAsThePaneNeeds)
{
    struct Case {
        const char* call;
        std::function<HRESULT(CCustomControlSite&)> ask;
        HRESULT answer;
    };
    // Both structures are captured by reference in the table's lambdas and so must outlive the
    // loop.
    MSG key{};
    key.message = WM_KEYDOWN;
    RECT border{};
    const Case cases[] = {
        {"no context menu", [](auto& s) { return s.ShowContextMenu(0, nullptr, nullptr, nullptr); }, S_OK},
        {"ShowUI", [](auto& s) { return s.ShowUI(0, nullptr, nullptr, nullptr, nullptr); }, S_OK},
        {"HideUI", [](auto& s) { return s.HideUI(); }, S_OK},
        {"UpdateUI", [](auto& s) { return s.UpdateUI(); }, S_OK},
        {"EnableModeless", [](auto& s) { return s.EnableModeless(TRUE); }, E_NOTIMPL},
        {"OnDocWindowActivate", [](auto& s) { return s.OnDocWindowActivate(TRUE); }, E_NOTIMPL},
        {"OnFrameWindowActivate", [](auto& s) { return s.OnFrameWindowActivate(TRUE); }, E_NOTIMPL},
        {"ResizeBorder", [&](auto& s) { return s.ResizeBorder(&border, nullptr, TRUE); }, E_NOTIMPL},
        {"the browser's own keys", [&](auto& s) { return s.TranslateAccelerator(&key, nullptr, 0); }, S_FALSE},
        {"GetOptionKeyPath", [](auto& s) { return s.GetOptionKeyPath(nullptr, 0); }, E_NOTIMPL},
        {"GetDropTarget", [](auto& s) { return s.GetDropTarget(nullptr, nullptr); }, E_NOTIMPL},
        {"TranslateUrl", [](auto& s) { return s.TranslateUrl(u"a.html", nullptr); }, E_NOTIMPL},
        {"FilterDataObject", [](auto& s) { return s.FilterDataObject(nullptr, nullptr); }, E_NOTIMPL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.ask(*m_site), c.answer) << c.call;
}

TEST_F(CustomControlSiteTest, TheHostInfoAsksForNoScrollBarsAndTheDefaultDoubleClick)
{
    DOCHOSTUIINFO info;
    // Filled with other values first, so the checks show that both fields are overwritten, neither
    // left alone nor merged.
    info.dwFlags = 0xFFFF0000;
    info.dwDoubleClick = 3;
    ASSERT_EQ(m_site->GetHostInfo(&info), S_OK);
    EXPECT_EQ(info.dwFlags, DOCHOSTUIFLAG_SCROLL_NO);
    EXPECT_EQ(info.dwDoubleClick, DOCHOSTUIDBLCLK_DEFAULT);
    EXPECT_EQ(m_site->GetHostInfo(nullptr), E_INVALIDARG);
}

TEST_F(CustomControlSiteTest, TheExternalObjectIsTheProgramsWithAReferenceAdded)
{
    IDispatch* external = nullptr;
    ASSERT_EQ(m_site->GetExternal(&external), S_OK);
    EXPECT_EQ(external, &m_external);
    EXPECT_EQ(m_external.References(), 1u);
    external->Release();

    void* object = nullptr;
    EXPECT_EQ(m_site->QueryInterface(InterfaceId::DocHostUIHandler, &object), S_OK);
    EXPECT_EQ(object, static_cast<IDocHostUIHandler*>(m_site));
    // Gives back the reference QueryInterface added; the fixture's own remains for TearDown.
    m_site->Release();
    // object still holds the earlier pointer, so the null below shows that a failed query clears
    // it.
    EXPECT_EQ(m_site->QueryInterface(InterfaceId::Dispatch, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
}

}  // namespace
