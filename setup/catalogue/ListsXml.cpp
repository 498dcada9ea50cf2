#include "setup/catalogue/ListsXml.h"

#include <charconv>

#include "host/sys/WholeFile.h"
#include "host/xml/XmlNames.h"
#include "setup/catalogue/SetupXmlReading.h"

namespace {

bool ReadDecimal(const std::string& text, int* value)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

void LoadListsXml(const std::string& path, RememberedSelection* model)
{
    model->clear();
    host::xml::XMLDOMDocument document;
    if (!document.load(path) || !document.documentElement())
        return;
    for (const host::xml::XMLDOMNodePtr& element : ChildElements(*document.documentElement(), u"list")) {
        RememberedList list;
        if (!ReadDecimal(AttributeText(*element, u"ID"), &list.number))
            continue;
        for (const host::xml::XMLDOMNodePtr& item : ChildElements(*element, u"item")) {
            RememberedItem remembered;
            remembered.id = AttributeText(*item, u"id");
            int checked = 1;
            if (item->attributeValue(u"checked") && !ReadDecimal(AttributeText(*item, u"checked"), &checked))
                checked = 1;
            remembered.checked = checked != 0;
            list.items.push_back(std::move(remembered));
        }
        model->push_back(std::move(list));
    }
}

bool SaveListsXml(const std::string& path, const RememberedSelection& model)
{
    host::xml::XMLDOMDocument document;
    if (!document.loadXML(u"<lists/>") || !document.documentElement())
        return false;
    for (const RememberedList& list : model) {
        host::xml::XMLDOMNodePtr element = document.createElement(u"list");
        element->setAttribute(u"ID", host::xml::FromUtf8(std::to_string(list.number)));
        for (const RememberedItem& item : list.items) {
            host::xml::XMLDOMNodePtr entry = document.createElement(u"item");
            entry->setAttribute(u"id", host::xml::FromUtf8(item.id));
            entry->setAttribute(u"checked", item.checked ? u"1" : u"0");
            element->appendChild(entry);
        }
        document.documentElement()->appendChild(element);
    }
    // Leaving the page with the ticks as they were read writes nothing, and so waits for no disk.
    return host::sys::FileHolds(path, document.xml()) || document.save(path);
}

namespace {

std::string StateKey(int listNumber, const std::string& id) { return std::to_string(listNumber) + '\n' + id; }

}  // namespace

RememberedStates::RememberedStates(const RememberedSelection& model)
{
    for (const RememberedList& list : model)
        for (const RememberedItem& item : list.items)
            m_first.try_emplace(StateKey(list.number, item.id), item.checked);
}

bool RememberedStates::Checked(int listNumber, const std::string& id, const std::string& formerId) const
{
    auto found = m_first.find(StateKey(listNumber, id));
    if (found == m_first.end() && !formerId.empty())
        found = m_first.find(StateKey(listNumber, formerId));
    return found == m_first.end() || found->second;
}

std::string RememberedId(const std::string& sourcePath, const std::string& installerFolder)
{
    const std::string folder = installerFolder + "/";
    return sourcePath.rfind(folder, 0) == 0 ? sourcePath.substr(folder.size()) : sourcePath;
}

bool SavedCheckState(const RememberedSelection& model, int listNumber, const std::string& id)
{
    return RememberedStates(model).Checked(listNumber, id);
}
