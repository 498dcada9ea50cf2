#include "host/browser/HtmlDocument.h"

#include <algorithm>

#include "host/browser/PageShape.h"
#include "host/sys/DeviceFolder.h"

namespace host::browser {
namespace {

// The engine's defaults for the tags a description page uses.
constexpr const char* kDefaultStyles = R"(
html, body, div, p, h1, h2, h3, h4, ul, ol, dl, dt, dd, blockquote, pre, address, center, hr { display: block; }
li { display: list-item; }
head, title, script, style, link, meta { display: none; }
table { display: table; } tr { display: table-row; } td, th { display: table-cell; }
body { margin: 4px; color: #000000; background-color: #ffffff; }
h1 { font-size: 15px; font-weight: bold; margin: 0 0 6px 0; }
h2 { font-size: 13px; font-weight: bold; margin: 6px 0 4px 0; }
h3, h4 { font-weight: bold; margin: 6px 0 4px 0; }
p, ul, ol, dl, blockquote, pre { margin: 0 0 6px 0; }
ul, ol { padding-left: 14px; }
ul { list-style-type: disc; } ol { list-style-type: decimal; }
dd { margin-left: 14px; }
b, strong, th { font-weight: bold; }
i, em, address { font-style: italic; }
pre, code, tt { font-family: "Courier New"; white-space: pre; }
center { text-align: center; }
a[href] { color: #0000ff; text-decoration: underline; cursor: pointer; }
)";

litehtml::context& SharedContext()
{
    // Kept to the process's end, its parsed style sheet not freed rule by rule as it ends.
    static litehtml::context& context = *[] {
        auto* made = new litehtml::context;
        made->load_master_stylesheet(kDefaultStyles);
        return made;
    }();
    return context;
}

std::u16string CollapsedSpaces(const std::string& text)
{
    std::string out;
    for (char c : text) {
        bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (space && (out.empty() || out.back() == ' '))
            continue;
        out.push_back(space ? ' ' : c);
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return host::sys::FromUtf8(out);
}

// The text of an element, a space around every block so that paragraphs do not run together.
void CollectText(const litehtml::element::ptr& element, std::string* out)
{
    litehtml::style_display display = element->get_display();
    if (display == litehtml::display_none)
        return;
    std::size_t count = element->get_children_count();
    if (count == 0) {
        element->get_text(*out);
        return;
    }
    bool block = display != litehtml::display_inline && display != litehtml::display_inline_text;
    if (block)
        out->push_back(' ');
    for (std::size_t i = 0; i < count; ++i)
        CollectText(element->get_child(static_cast<int>(i)), out);
    if (block)
        out->push_back(' ');
}

// The box of an element's text on the page: the union of its words' places.
void AddTextBoxes(const litehtml::element::ptr& element, litehtml::position* box, bool* any)
{
    std::size_t count = element->get_children_count();
    if (count == 0) {
        litehtml::position place = element->get_placement();
        if (place.width <= 0 || place.height <= 0)
            return;
        if (!*any) {
            *box = place;
            *any = true;
            return;
        }
        int right = std::max(box->right(), place.right()), bottom = std::max(box->bottom(), place.bottom());
        box->x = std::min(box->x, place.x);
        box->y = std::min(box->y, place.y);
        box->width = right - box->x;
        box->height = bottom - box->y;
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        AddTextBoxes(element->get_child(static_cast<int>(i)), box, any);
}

}  // namespace

HtmlDocument::HtmlDocument()
{
    m_container.SetAnchorHandler([this](const std::string& url) { m_tapped = url; });
}

HtmlDocument::~HtmlDocument() { SetExternal(nullptr); }

HRESULT HtmlDocument::InitNew()
{
    m_document.reset();
    m_ready = true;
    return Load("");
}

HRESULT HtmlDocument::Load(std::string_view html)
{
    if (!m_ready)
        return E_FAIL;
    std::string text(html.substr(0, html.find('\0')));
    // A tree too deep or too large would run the parser and the layout out of stack or time.
    const bool refused = !PageShapeRefusal(text).empty();
    if (refused)
        text.clear();
    m_unparsed = std::move(text);
    m_parsePending = true;
    m_scrollTop = 0;
    return refused ? E_FAIL : S_OK;
}

litehtml::document* HtmlDocument::Parsed() const
{
    if (m_parsePending) {
        m_parsePending = false;
        m_document = litehtml::document::createFromUTF8(m_unparsed.c_str(), &m_container, &SharedContext());
        m_unparsed = std::string();
        if (m_document && m_width > 0)
            m_document->render(m_width);
    }
    return m_document.get();
}

std::u16string HtmlDocument::Text() const
{
    litehtml::document* document = Parsed();
    if (!document || !document->root())
        return {};
    litehtml::element::ptr body = document->root()->select_one("body");
    std::string text;
    CollectText(body ? body : document->root(), &text);
    return CollapsedSpaces(text);
}

std::vector<DocumentLink> HtmlDocument::Links() const
{
    std::vector<DocumentLink> links;
    litehtml::document* document = Parsed();
    if (!document || !document->root())
        return links;
    for (const litehtml::element::ptr& anchor : document->root()->select_all("a")) {
        const char* href = anchor->get_attr("href");
        litehtml::position box;
        bool any = false;
        AddTextBoxes(anchor, &box, &any);
        if (!href || !any)
            continue;
        links.push_back({host::sys::FromUtf8(href), RECT{box.x, box.y, box.right(), box.bottom()}});
    }
    return links;
}

void HtmlDocument::Layout(int width, int height)
{
    // A page that waits is laid out when it is parsed, at the size of then; at a new size it
    // is parsed first, so that the engine sees the size it was loaded at, as it would have.
    if (m_parsePending && width == m_width && height == m_paneHeight)
        return;
    litehtml::document* document = Parsed();
    m_width = width;
    m_paneHeight = height;
    m_container.SetClientSize(width, height);
    if (document)
        document->render(width);
    ScrollTo(m_scrollTop);
}

void HtmlDocument::Draw(HDC hdc, const RECT& clip)
{
    litehtml::document* document = Parsed();
    if (!document)
        return;
    litehtml::position area(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    document->draw(static_cast<litehtml::uint_ptr>(hdc.id()), 0, -m_scrollTop, &area);
}

int HtmlDocument::Height() const
{
    const litehtml::document* document = Parsed();
    return document ? document->height() : 0;
}

int HtmlDocument::ScrollRange() const { return std::max(0, Height() - m_paneHeight); }

bool HtmlDocument::ScrollTo(int top)
{
    // The top of a page is where it starts, parsed or not.
    const int kept = top <= 0 ? 0 : std::min(top, ScrollRange());
    if (kept == m_scrollTop)
        return false;
    m_scrollTop = kept;
    return true;
}

std::u16string HtmlDocument::Tap(POINT point)
{
    m_tapped.clear();
    litehtml::document* document = Parsed();
    if (!document)
        return {};
    litehtml::position::vector redraw;
    const int y = point.y + m_scrollTop;
    document->on_lbutton_down(point.x, y, point.x, point.y, redraw);
    document->on_lbutton_up(point.x, y, point.x, point.y, redraw);
    return host::sys::FromUtf8(m_tapped);
}

void HtmlDocument::SetExternal(IDispatch* external)
{
    if (external)
        external->AddRef();
    if (m_external)
        m_external->Release();
    m_external = external;
}

}  // namespace host::browser
