#include "setup/catalogue/ListsXml.h"

#include <charconv>

#include "host/sys/WholeFile.h"
#include "host/xml/XmlNames.h"
#include "setup/catalogue/SetupXmlReading.h"

namespace {

bool ReadDecimal(std::string_view text, int* value)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

void LoadListsXml(const std::string& path, RememberedSelection* model)
{
    model->clear();
    host::xml::ReadOnlyDocument document;
    if (!document.load(path))
        return;
    std::string_view text;
    const host::xml::ElementView root = document.documentElement();
    for (host::xml::ElementView element = root.FirstChild("list"); element; element = element.Next("list")) {
        RememberedList list;
        element.Attribute("ID", &text);
        if (!ReadDecimal(text, &list.number))
            continue;
        for (host::xml::ElementView item = element.FirstChild("item"); item; item = item.Next("item")) {
            RememberedItem& remembered = list.items.emplace_back();
            item.Attribute("id", &text);
            remembered.id = text;
            int checked = 1;
            if (item.Attribute("checked", &text) && !ReadDecimal(text, &checked))
                checked = 1;
            remembered.checked = checked != 0;
        }
        model->push_back(std::move(list));
    }
}

bool SaveListsXml(const std::string& path, const RememberedSelection& model)
{
    // The text a document of the lists is written as, made without building the document: a
    // catalogue of thousands of modules costs no tree of thousands of nodes.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lists";
    text += model.empty() ? "/>" : ">";
    for (const RememberedList& list : model) {
        text += "<list ID=\"" + std::to_string(list.number) + (list.items.empty() ? "\"/>" : "\">");
        for (const RememberedItem& item : list.items) {
            text += "<item id=\"";
            host::xml::AppendEscaped(&text, item.id, true);
            text += item.checked ? "\" checked=\"1\"/>" : "\" checked=\"0\"/>";
        }
        if (!list.items.empty())
            text += "</list>";
    }
    if (!model.empty())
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
