// What the readers of setup.xml and of embedded descriptions share: attributes as UTF-8
// text and the element children of a node by name.
#pragma once

#include <string>
#include <vector>

#include "host/xml/XMLDOMDocument.h"

// The attribute's value, empty when the element has none.
std::string AttributeText(const host::xml::XMLDOMNode& element, std::u16string_view name);
// The element children named `name`, in document order.
std::vector<host::xml::XMLDOMNodePtr> ChildElements(const host::xml::XMLDOMNode& node, std::u16string_view name);
// Appends each non-empty `name` of the element's "require-font" children.
void ReadRequiredFonts(const host::xml::XMLDOMNode& database, std::vector<std::string>* fonts);
// Why the document did not load: "line 3: reason", or the reason alone when it names no line.
std::string ParseErrorText(const host::xml::XMLDOMDocument& document);
