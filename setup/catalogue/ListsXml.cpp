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
// "item".
struct ListsReading {
    RememberedSelection* model;
    bool inList = false;  // the latest child of the root is a list that is read
    std::string value;    // an attribute's value, reused
};

void ReadListsElement(const host::xml::StartedElement& element, void* context)
{
    ListsReading& reading = *static_cast<ListsReading*>(context);
    if (element.Depth() == 1) {
        int number = 0;
        reading.inList = element.Is("list") && element.Attribute("ID", &reading.value) &&
                         ReadDecimal(reading.value, &number);
        if (reading.inList)
            reading.model->push_back(RememberedList{number, {}});
    } else if (element.Depth() == 2 && reading.inList && element.Is("item")) {
        RememberedItem& item = reading.model->back().items.emplace_back();
        element.Attribute("id", &item.id);
        int checked = 1;
        if (element.Attribute("checked", &reading.value) && !ReadDecimal(reading.value, &checked))
            checked = 1;
        item.checked = checked != 0;
    }
}

}  // namespace

void LoadListsXml(const std::string& path, RememberedSelection* model)
{
    model->clear();
    ListsReading reading{model, false, {}};
    host::xml::XMLDOMParseError error;
    // A file that does not parse leaves nothing of what was read before its fault.
    if (!host::xml::ReadElements(path, ReadListsElement, &reading, &error))
        model->clear();
}

bool SaveListsXml(const std::string& path, const std::vector<ListToSave>& lists)
{
    // The text a document of the lists is written as, made without building the document: a
    // catalogue of thousands of modules costs no tree of thousands of nodes.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lists";
    std::size_t size = text.size() + 16;
    for (const ListToSave& list : lists) {
        size += 32;
        for (const auto& [id, checked] : list.items)
            size += id.size() + 32;
    }
    text.reserve(size);  // room for the whole text, made once
    text += lists.empty() ? "/>" : ">";
    for (const ListToSave& list : lists) {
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

RememberedStates::RememberedStates(const RememberedSelection& model)
{
    for (const RememberedList& list : model) {
        std::pmr::unordered_map<std::string_view, bool>& states = m_first[list.number];
        states.reserve(states.size() + list.items.size());
        for (const RememberedItem& item : list.items)
            states.try_emplace(item.id, item.checked);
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
