/*
 * Turns the default description's HTML resource into plain text in one pass over its bytes, then
 * decodes the UTF-8 result.
 */
#include "setup/catalogue/DescriptionText.h"

#include "host/res/Resources.h"
#include "host/sys/DeviceFolder.h"
#include "setup/app/SetupIds.h"

std::u16string HtmlAsPlainText(std::string_view html)
{
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string text;
    bool inTag = false;
    for (std::size_t i = 0; i < html.size(); ++i) {
        char c = html[i];
        if (inTag) {
            inTag = c != '>';
            continue;
        }
        // After a < that is never closed, the rest of the input is dropped.
        if (c == '<') {
            inTag = true;
            continue;
        }
        if (c == '&') {
            for (auto [entity, replacement] : kEntities) {
                if (html.substr(i, entity.size()) == entity) {
                    c = replacement;
                    // The loop's own step adds the last one. A replacement is not read again, so
                    // &amp;lt; becomes &lt; and not <.
                    i += entity.size() - 1;
                    break;
                }
            }
        }
        bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        // Spaces on both sides of a dropped tag become one, since the text still ends in the
        // first. Leading space is skipped too.
        if (space && (text.empty() || text.back() == ' '))
            continue;
        text.push_back(space ? ' ' : c);
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return host::sys::FromUtf8(text);
}

std::u16string DefaultDescriptionText()
{
    HRSRC found = FindResourceW(HMODULE(), MAKEINTRESOURCEW(IDR_DEFAULT_DESCRIPTION), u"HTML");
    if (!found)
        return {};
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(HMODULE(), found)));
    return HtmlAsPlainText(std::string_view(bytes, SizeofResource(HMODULE(), found)));
}
