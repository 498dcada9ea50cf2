#include "host/browser/PageShape.h"

#include <array>
#include <cctype>
#include <unordered_map>
#include <vector>

namespace host::browser {
namespace {

template <std::size_t N>
bool OneOf(std::string_view name, const std::array<std::string_view, N>& names)
{
    for (std::string_view candidate : names)
        if (candidate == name)
            return true;
    return false;
}

constexpr std::array<std::string_view, 18> kVoid = {"area", "base", "basefont", "bgsound", "br", "col",
                                                    "embed", "frame", "hr", "image", "img", "input",
                                                    "keygen", "link", "meta", "param", "source", "track"};
// Elements whose text runs to their own end tag, markup inside it unread.
constexpr std::array<std::string_view, 8> kRawText = {"iframe", "noembed", "noframes", "script",
                                                      "style", "textarea", "title", "xmp"};
constexpr std::array<std::string_view, 14> kFormatting = {"a", "b", "big", "code", "em", "font", "i",
                                                          "nobr", "s", "small", "strike", "strong", "tt", "u"};
// Elements that stop the parser's search for the element an end tag closes.
constexpr std::array<std::string_view, 9> kScopeEnds = {"applet", "caption", "html", "marquee", "object",
                                                        "table", "td", "template", "th"};
// Elements the parser treats as structure: an end tag it does not match stops at them.
constexpr std::array<std::string_view, 76> kSpecial = {
    "address", "applet", "area", "article", "aside", "base", "basefont", "bgsound", "blockquote", "body",
    "br", "button", "caption", "center", "col", "colgroup", "dd", "details", "dir", "div", "dl", "dt",
    "embed", "fieldset", "figcaption", "figure", "footer", "form", "frame", "frameset", "h1", "h2", "h3",
    "h4", "h5", "h6", "head", "header", "hgroup", "hr", "html", "iframe", "img", "input", "keygen", "li",
    "link", "listing", "main", "marquee", "menu", "meta", "nav", "noembed", "noframes", "noscript", "object",
    "ol", "p", "param", "plaintext", "pre", "script", "section", "select", "source", "style", "table",
    "tbody", "td", "template", "textarea", "tfoot", "th", "thead", "title"};
// Start tags that first close an open paragraph.
constexpr std::array<std::string_view, 38> kClosesParagraph = {
    "address", "article", "aside", "blockquote", "center", "dd", "details", "dialog", "dir", "div", "dl",
    "dt", "fieldset", "figcaption", "figure", "footer", "form", "h1", "h2", "h3", "h4", "h5", "h6", "header",
    "hgroup", "hr", "li", "listing", "main", "menu", "nav", "ol", "p", "pre", "section", "summary", "ul",
    "xmp"};

bool IsHeading(std::string_view name)
{
    return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

struct Tag {
    std::string name;
    bool end = false;
};

class Scanner {
public:
    explicit Scanner(std::string_view html) : m_html(html) {}

    std::string Refusal()
    {
        while (m_at < m_html.size()) {
            std::size_t open = m_html.find('<', m_at);
            if (open == std::string_view::npos)
                break;
            m_at = open + 1;
            Tag tag;
            if (!ReadTag(&tag))
                continue;
            if (tag.end) {
                if (open >= m_rawUntil)
                    End(tag.name);
                continue;
            }
            if (++m_elements > kMostPageElements)
                return "holds more than " + std::to_string(kMostPageElements) + " elements";
            Start(tag.name);
            if (Depth() > kDeepestPageNesting)
                return "nests its elements more than " + std::to_string(kDeepestPageNesting) + " deep";
            if (tag.name == "plaintext")
                m_rawUntil = m_html.size();
            else if (OneOf(tag.name, kRawText))
                MarkRawText(tag.name);
        }
        return {};
    }

private:
    // The depth the parser's tree reaches at most: the open elements, a table with the body and
    // row it implies, and the formatting elements it would open again.
    std::size_t Depth() const { return m_weight + m_reopened; }

    // The tag after a '<'; false for text, comments, declarations and a tag cut by the end.
    bool ReadTag(Tag* tag)
    {
        if (m_html.compare(m_at, 3, "!--") == 0) {
            std::size_t close = m_html.find("-->", m_at + 3);
            m_at = close == std::string_view::npos ? m_html.size() : close + 3;
            return false;
        }
        bool end = m_at < m_html.size() && m_html[m_at] == '/';
        std::size_t name = m_at + (end ? 1 : 0);
        if (name >= m_html.size() || !std::isalpha(static_cast<unsigned char>(m_html[name]))) {
            if (name < m_html.size() && (m_html[name] == '!' || m_html[name] == '?' || end)) {
                std::size_t close = m_html.find('>', name);
                m_at = close == std::string_view::npos ? m_html.size() : close + 1;
            }
            return false;
        }
        std::size_t at = name;
        while (at < m_html.size() && !IsSpace(m_html[at]) && m_html[at] != '/' && m_html[at] != '>')
            tag->name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(m_html[at++]))));
        tag->end = end;
        // Attributes as the parser reads them: a quote opens a value only after '='.
        while (at < m_html.size()) {
            while (at < m_html.size() && (IsSpace(m_html[at]) || m_html[at] == '/'))
                ++at;
            if (at >= m_html.size())
                break;
            if (m_html[at] == '>') {
                m_at = at + 1;
                return true;
            }
            do
                ++at;
            while (at < m_html.size() && !IsSpace(m_html[at]) && m_html[at] != '/' && m_html[at] != '>' &&
                   m_html[at] != '=');
            while (at < m_html.size() && IsSpace(m_html[at]))
                ++at;
            if (at >= m_html.size() || m_html[at] != '=')
                continue;
            ++at;
            while (at < m_html.size() && IsSpace(m_html[at]))
                ++at;
            if (at < m_html.size() && (m_html[at] == '"' || m_html[at] == '\'')) {
                std::size_t close = m_html.find(m_html[at], at + 1);
                if (close == std::string_view::npos)
                    break;
                at = close + 1;
                continue;
            }
            while (at < m_html.size() && !IsSpace(m_html[at]) && m_html[at] != '>')
                ++at;
        }
        m_at = m_html.size();
        return false;
    }

    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

    // Where the text of a raw-text element ends: at its first end tag. End tags before it
    // close nothing; its start tags count, as inside a drawing the same names hold markup.
    void MarkRawText(const std::string& name)
    {
        std::size_t& found = m_rawEnds[name];
        if (found != std::string_view::npos && found < m_at)
            found = FindEndTag(name);
        m_rawUntil = found == std::string_view::npos ? m_html.size() : found;
        // A script's text may hide its end tag from the parser inside a commented script; the
        // end tags after such a text are not trusted to close anything.
        if (name == "script" && m_html.substr(m_at, m_rawUntil - m_at).find("<!--") != std::string_view::npos)
            m_endTagsTrusted = false;
    }

    std::size_t FindEndTag(const std::string& name) const
    {
        for (std::size_t at = m_at;;) {
            std::size_t close = m_html.find("</", at);
            if (close == std::string_view::npos)
                return close;
            std::string_view rest = m_html.substr(close + 2, name.size() + 1);
            bool same = rest.size() == name.size() + 1;
            for (std::size_t i = 0; same && i < name.size(); ++i)
                same = std::tolower(static_cast<unsigned char>(rest[i])) == name[i];
            if (same && (IsSpace(rest.back()) || rest.back() == '/' || rest.back() == '>'))
                return close;
            at = close + 2;
        }
    }

    void Push(const std::string& name)
    {
        m_open.push_back(name);
        m_weight += name == "table" ? 3 : 1;
    }

    // Closes the open elements down to and with the one at `index`; formatting elements closed
    // by another's tag are opened again by the parser, so they go on counting.
    void PopTo(std::size_t index, bool byOwnTag)
    {
        while (m_open.size() > index) {
            const std::string& top = m_open.back();
            m_weight -= top == "table" ? 3 : 1;
            if (OneOf(top, kFormatting) && !(byOwnTag && m_open.size() == index + 1)) {
                ++m_reopened;
                ++m_reopenedByName[top];
            }
            m_open.pop_back();
        }
    }

    // The index of the nearest open element of that name before one of `stops`, or -1.
    template <std::size_t N>
    long InScope(std::string_view name, const std::array<std::string_view, N>& stops,
                 std::string_view alsoStop = {}) const
    {
        for (std::size_t i = m_open.size(); i-- > 0;) {
            if (m_open[i] == name)
                return static_cast<long>(i);
            if (OneOf(m_open[i], stops) || (!alsoStop.empty() && m_open[i] == alsoStop))
                return -1;
        }
        return -1;
    }

    void CloseParagraph()
    {
        if (long at = InScope("p", kScopeEnds, "button"); at >= 0)
            PopTo(static_cast<std::size_t>(at), false);
    }

    // A new list item or definition closes the open one unless structure other than a
    // division, paragraph or address lies between them.
    void CloseItem(std::string_view first, std::string_view second)
    {
        for (std::size_t i = m_open.size(); i-- > 0;) {
            if (m_open[i] == first || m_open[i] == second) {
                PopTo(i, false);
                return;
            }
            if (OneOf(m_open[i], kSpecial) && m_open[i] != "address" && m_open[i] != "div" && m_open[i] != "p")
                return;
        }
    }

    void Start(const std::string& name)
    {
        if (name == "html" || name == "head" || name == "body" || OneOf(name, kVoid) || name == "wbr")
            return;
        if (name == "li")
            CloseItem("li", "li");
        else if (name == "dd" || name == "dt")
            CloseItem("dd", "dt");
        if (OneOf(name, kClosesParagraph))
            CloseParagraph();
        if (IsHeading(name) && !m_open.empty() && IsHeading(m_open.back()))
            PopTo(m_open.size() - 1, false);
        Push(name);
    }

    void End(const std::string& name)
    {
        if (!m_endTagsTrusted || name == "html" || name == "head" || name == "body" || name == "br")
            return;
        long at = -1;
        if (name == "p") {
            at = InScope("p", kScopeEnds, "button");
        } else if (name == "li") {
            for (std::size_t i = m_open.size(); i-- > 0 && at < 0;) {
                if (m_open[i] == "li")
                    at = static_cast<long>(i);
                else if (OneOf(m_open[i], kScopeEnds) || m_open[i] == "ol" || m_open[i] == "ul")
                    break;
            }
        } else if (OneOf(name, kFormatting)) {
            at = InScope(name, kScopeEnds);
            if (at < 0) {
                // Not open: the parser forgets the one it would have opened again.
                auto found = m_reopenedByName.find(name);
                bool anyOpen = false;
                for (const std::string& open : m_open)
                    anyOpen = anyOpen || open == name;
                if (!anyOpen && found != m_reopenedByName.end() && found->second > 0) {
                    --found->second;
                    --m_reopened;
                }
                return;
            }
            // Structure opened inside it stays open: the parser moves it rather than closing it.
            for (std::size_t i = static_cast<std::size_t>(at) + 1; i < m_open.size(); ++i)
                if (OneOf(m_open[i], kSpecial))
                    return;
        } else if (OneOf(name, kSpecial)) {
            at = InScope(name, kScopeEnds);
        } else {
            for (std::size_t i = m_open.size(); i-- > 0 && at < 0;) {
                if (m_open[i] == name)
                    at = static_cast<long>(i);
                else if (OneOf(m_open[i], kSpecial))
                    break;
            }
        }
        if (at >= 0)
            PopTo(static_cast<std::size_t>(at), true);
    }

    std::string_view m_html;
    std::size_t m_at = 0;
    std::size_t m_elements = 0;
    std::vector<std::string> m_open;
    std::size_t m_weight = 0;
    std::size_t m_reopened = 0;
    std::unordered_map<std::string, std::size_t> m_reopenedByName;
    bool m_endTagsTrusted = true;
    std::size_t m_rawUntil = 0;
    std::unordered_map<std::string, std::size_t> m_rawEnds;  // the next end tag of each raw-text name
};

}  // namespace

std::string PageShapeRefusal(std::string_view html) { return Scanner(html).Refusal(); }

}  // namespace host::browser
