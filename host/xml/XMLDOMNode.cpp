// Nodes of the document tree: names, attributes and moving children between parents.
#include "host/xml/XMLDOMDocument.h"

#include <algorithm>

#include "host/xml/XmlNames.h"

namespace host::xml {

// Holds the tree together in two directions: a parent owns its children through shared pointers,
// and a child points back with a plain m_parent. appendChild sets both links after RemoveChild has
// taken the child from its old parent, and the destructor clears the back pointers. Attributes are
// name and value pairs searched in order.
XMLDOMNode::XMLDOMNode(DOMNodeType type, std::u16string name, std::u16string text)
    : m_type(type), m_name(std::move(name)), m_text(std::move(text)) {}

XMLDOMNode::XMLDOMNode(std::u16string name, std::vector<std::pair<std::u16string, std::u16string>> attributes)
    : m_type(NODE_ELEMENT), m_name(std::move(name)), m_attributes(std::move(attributes)) {}

XMLDOMNode::~XMLDOMNode() {
    // A child still held elsewhere would otherwise follow a dangling m_parent in its next
    // appendChild.
    for (const XMLDOMNodePtr& child : m_children) child->m_parent = nullptr;
}

std::optional<std::u16string> XMLDOMNode::getAttribute(std::u16string_view name) const {
    if (const std::u16string* value = attributeValue(name)) return *value;
    return std::nullopt;
}

const std::u16string* XMLDOMNode::attributeValue(std::u16string_view name) const {
    for (const auto& [attributeName, value] : m_attributes) {
        if (attributeName == name) return &value;
    }
    return nullptr;
}

bool XMLDOMNode::setAttribute(std::u16string_view name, std::u16string_view value) {
    if (m_type != NODE_ELEMENT || !IsXmlName(name)) return false;
    for (auto& [attributeName, oldValue] : m_attributes) {
        if (attributeName == name) {
            // Replaced in place, so the attribute keeps its position when written.
            oldValue = value;
            return true;
        }
    }
    m_attributes.emplace_back(name, value);
    return true;
}

bool XMLDOMNode::appendChild(const XMLDOMNodePtr& child) {
    if (m_type != NODE_ELEMENT || !child) return false;
    // A node placed under itself would form a ring of shared pointers that is never freed and that
    // a recursive walk never leaves.
    for (const XMLDOMNode* node = this; node; node = node->m_parent) {
        if (node == child.get()) return false;
    }
    XMLDOMNodePtr held = child;  // the old parent may hold the only other reference
    // This also serves a child already here: appending a to a, b, c gives b, c, a. RemoveChild
    // leaves m_parent alone, so it must be set afterwards.
    if (held->m_parent) held->m_parent->RemoveChild(held.get());
    held->m_parent = this;
    m_children.push_back(std::move(held));
    return true;
}

void XMLDOMNode::RemoveChild(const XMLDOMNode* child) {
    std::erase_if(m_children, [child](const XMLDOMNodePtr& node) { return node.get() == child; });
}

}  // namespace host::xml
