// Elements and attributes looked at in the tree libxml2 built, names matched as the document
// object qualifies them.
#include "host/xml/XmlElementView.h"

#include <libxml/tree.h>

#include "host/xml/XmlNames.h"
#include "host/xml/XmlParse.h"

namespace host::xml {

namespace {

std::string_view View(const xmlChar* text) {
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

// `prefix:local`, or `local` alone when there is no prefix, is `name`.
bool QualifiedNameIs(const xmlChar* local, const xmlChar* prefix, std::string_view name) {
    if (!prefix) return View(local) == name;
    const std::string_view before = View(prefix);
    return name.size() > before.size() && name.starts_with(before) && name[before.size()] == ':' &&
           name.substr(before.size() + 1) == View(local);
}

bool NamedElement(const xmlNode* node, std::string_view name) {
    return node->type == XML_ELEMENT_NODE && QualifiedNameIs(node->name, node->ns ? node->ns->prefix : nullptr, name);
}

xmlNode* ElementFrom(xmlNode* node) {
    while (node && node->type != XML_ELEMENT_NODE) node = node->next;
    return node;
}

xmlNode* ElementFrom(xmlNode* node, std::string_view name) {
    while (node && !NamedElement(node, name)) node = node->next;
    return node;
}

}  // namespace

bool ElementView::Is(std::string_view name) const { return m_node && NamedElement(m_node, name); }

ElementView ElementView::FirstChild() const { return ElementView(m_node ? ElementFrom(m_node->children) : nullptr); }

ElementView ElementView::FirstChild(std::string_view name) const {
    return ElementView(m_node ? ElementFrom(m_node->children, name) : nullptr);
}

ElementView ElementView::Next() const { return ElementView(m_node ? ElementFrom(m_node->next) : nullptr); }

ElementView ElementView::Next(std::string_view name) const {
    return ElementView(m_node ? ElementFrom(m_node->next, name) : nullptr);
}

bool ElementView::Attribute(std::string_view name, std::string* value) const {
    value->clear();
    if (!m_node) return false;
    // The namespace declarations come first, named "xmlns" and "xmlns:prefix".
    for (const xmlNs* ns = m_node->nsDef; ns; ns = ns->next) {
        if (QualifiedNameIs(ns->prefix ? ns->prefix : BAD_CAST "xmlns", ns->prefix ? BAD_CAST "xmlns" : nullptr, name)) {
            value->assign(View(ns->href));
            return true;
        }
    }
    for (xmlAttr* attribute = m_node->properties; attribute; attribute = attribute->next) {
        if (!QualifiedNameIs(attribute->name, attribute->ns ? attribute->ns->prefix : nullptr, name)) continue;
        // Most values are one piece of text, read where it lies.
        if (const xmlNode* only = attribute->children; only && !only->next && only->type == XML_TEXT_NODE) {
            value->assign(View(only->content));
        } else if (xmlChar* content = xmlNodeGetContent(reinterpret_cast<xmlNode*>(attribute))) {
            value->assign(View(content));
            xmlFree(content);
        }
        return true;
    }
    return false;
}

ReadOnlyDocument::~ReadOnlyDocument() { xmlFreeDoc(m_doc); }

bool ReadOnlyDocument::Parse(const std::string& bytes, const char* encoding) {
    xmlFreeDoc(m_doc);
    m_doc = ParseXmlBytes(bytes, encoding, &m_error);
    return m_doc != nullptr;
}

bool ReadOnlyDocument::load(const std::filesystem::path& file) {
    std::string bytes;
    if (!ReadXmlFile(file, &bytes, &m_error)) {
        xmlFreeDoc(m_doc);
        m_doc = nullptr;
        return false;
    }
    return Parse(bytes, nullptr);
}

bool ReadOnlyDocument::loadXML(std::u16string_view text) { return Parse(ToUtf8(text), "UTF-8"); }

ElementView ReadOnlyDocument::documentElement() const {
    return ElementView(m_doc ? xmlDocGetRootElement(m_doc) : nullptr);
}

}  // namespace host::xml
