#include "setup/catalogue/ListsXml.h"

#include <charconv>

#include "host/sys/WholeFile.h"
#include "host/xml/XmlNames.h"
#include "host/xml/XmlElementView.h"
#include "setup/catalogue/SetupXmlReading.h"

namespace {

bool ReadDecimal(std::string_view text, int* value)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

namespace {

// The lists taken from the elements as they are read, with no tree of the document: a list is
// a child of the root named "list" with a decimal ID, an item a child of such a list named
// "item". Each list and item goes to its reader as it comes; false when the file does not
// parse, though what came before its fault went all the same.
struct ListsReader {
    void (*list)(int number, void* context);
    void (*item)(std::string_view id, bool checked, void* context);  // the id lives for the call
    void* context;
};

struct ListsReading {
    explicit ListsReading(const ListsReader& reader) : to(reader) {}

    const ListsReader& to;
    bool inList = false;  // the latest child of the root is a list that is read
    std::string id;       // the latest item's id, reused
    std::string value;    // another attribute's value, reused
};

void ReadListsElement(const host::xml::StartedElement& element, void* context)
{
    ListsReading& reading = *static_cast<ListsReading*>(context);
    if (element.Depth() == 1) {
        int number = 0;
        reading.inList = element.Is("list") && element.Attribute("ID", &reading.value) &&
                         ReadDecimal(reading.value, &number);
        if (reading.inList)
            reading.to.list(number, reading.to.context);
    } else if (element.Depth() == 2 && reading.inList && element.Is("item")) {
        element.Attribute("id", &reading.id);
        int checked = 1;
        if (element.Attribute("checked", &reading.value) && !ReadDecimal(reading.value, &checked))
            checked = 1;
        reading.to.item(reading.id, checked != 0, reading.to.context);
    }
}

bool ReadLists(const std::string& path, const ListsReader& reader)
{
    ListsReading reading(reader);
    host::xml::XMLDOMParseError error;
    return host::xml::ReadElements(path, ReadListsElement, &reading, &error);
}

}  // namespace

void LoadListsXml(const std::string& path, RememberedSelection* model)
{
    model->clear();
    const ListsReader reader{
        [](int number, void* context) { static_cast<RememberedSelection*>(context)->push_back({number, {}}); },
        [](std::string_view id, bool checked, void* context) {
            static_cast<RememberedSelection*>(context)->back().items.push_back({std::string(id), checked});
        },
        model};
    // A file that does not parse leaves nothing of what was read before its fault.
    if (!ReadLists(path, reader))
        model->clear();
}

bool SaveListsXml(const std::string& path, const std::vector<TickList>& lists)
{
    // The text a document of the lists is written as, made without building the document: a
    // catalogue of thousands of modules costs no tree of thousands of nodes.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lists";
    std::size_t size = text.size() + 16;
    for (const TickList& list : lists) {
        size += 32;
        for (const auto& [id, checked] : list.items)
            size += id.size() + 32;
    }
    text.reserve(size);  // room for the whole text, made once
    text += lists.empty() ? "/>" : ">";
    for (const TickList& list : lists) {
        text += "<list ID=\"" + std::to_string(list.number) + (list.items.empty() ? "\"/>" : "\">");
        for (const auto& [id, checked] : list.items) {
            text += "<item id=\"";
            host::xml::AppendEscaped(&text, id, true);
            text += checked ? "\" checked=\"1\"/>" : "\" checked=\"0\"/>";
        }
        if (!list.items.empty())
            text += "</list>";
    }
    if (!lists.empty())
        text += "</lists>";
    text += '\n';
    // Leaving the page with the ticks as they were read writes nothing, and so waits for no disk.
    return host::sys::FileHolds(path, text) || host::sys::ReplaceWholeFile(path, text, 0644);
}

std::vector<TickList> TicksOf(const RememberedSelection& model)
{
    std::vector<TickList> lists;
    lists.reserve(model.size());
    for (const RememberedList& list : model) {
        TickList& ticks = lists.emplace_back(TickList{list.number, {}});
        ticks.items.reserve(list.items.size());
        for (const RememberedItem& item : list.items)
            ticks.items.emplace_back(item.id, item.checked);
    }
    return lists;
}

RememberedStates::RememberedStates(const RememberedSelection& model) { Take(TicksOf(model)); }

void RememberedStates::Load(const std::string& path)
{
    m_first.clear();
    // The lists are gathered as views of ids kept in the pool, then taken in whole.
    struct Loading {
        std::pmr::monotonic_buffer_resource& pool;
        std::vector<TickList> lists;
    } loading{m_pool, {}};
    const ListsReader reader{
        [](int number, void* context) { static_cast<Loading*>(context)->lists.push_back({number, {}}); },
        [](std::string_view id, bool checked, void* context) {
            Loading& loading = *static_cast<Loading*>(context);
            char* kept = static_cast<char*>(loading.pool.allocate(id.size(), 1));
            id.copy(kept, id.size());
            loading.lists.back().items.emplace_back(std::string_view(kept, id.size()), checked);
        },
        &loading};
    if (ReadLists(path, reader))
        Take(loading.lists);
}

void RememberedStates::Take(const std::vector<TickList>& lists)
{
    for (const TickList& list : lists) {
        std::pmr::unordered_map<std::string_view, bool>& states = m_first[list.number];
        states.reserve(states.size() + list.items.size());
        for (const auto& [id, checked] : list.items)
            states.try_emplace(id, checked);
    }
}

bool RememberedStates::Checked(int listNumber, const std::string& id, const std::string& formerId) const
{
    auto list = m_first.find(listNumber);
    if (list == m_first.end())
        return true;
    auto found = list->second.find(id);
    if (found == list->second.end() && !formerId.empty())
        found = list->second.find(formerId);
    return found == list->second.end() || found->second;
}

std::string RememberedId(const std::string& sourcePath, const std::string& installerFolder)
{
    const bool inside = sourcePath.size() > installerFolder.size() && sourcePath.starts_with(installerFolder) &&
                        sourcePath[installerFolder.size()] == '/';
    return inside ? sourcePath.substr(installerFolder.size() + 1) : sourcePath;
}

bool SavedCheckState(const RememberedSelection& model, int listNumber, const std::string& id)
{
    return RememberedStates(model).Checked(listNumber, id);
}
