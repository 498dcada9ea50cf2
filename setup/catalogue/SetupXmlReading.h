// What the readers of setup.xml, lists.xml and embedded descriptions share: attributes as
// UTF-8 text, the required fonts, and why a document did not load.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/xml/XmlElementView.h"

// The attribute's value, empty when the element has none; it lives as long as the document.
std::string_view AttributeText(const host::xml::ElementView& element, std::string_view name);
// Appends each non-empty `name` of the element's "require-font" children.
void ReadRequiredFonts(const host::xml::ElementView& database, std::vector<std::string>* fonts);
// The same for one "require-font" element as it is read.
void ReadRequiredFont(const host::xml::StartedElement& font, std::vector<std::string>* fonts);
// Why the document did not load: "line 3: reason", or the reason alone when it names no line.
std::string ParseErrorText(const host::xml::XMLDOMParseError& error);
std::string ParseErrorText(const host::xml::ReadOnlyDocument& document);
