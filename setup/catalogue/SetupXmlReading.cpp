#include "setup/catalogue/SetupXmlReading.h"

#include "host/xml/XmlNames.h"

std::string AttributeText(const host::xml::XMLDOMNode& element, std::u16string_view name)
{
    const std::u16string* value = element.attributeValue(name);
    return value ? host::xml::ToUtf8(*value) : std::string();
}

std::vector<host::xml::XMLDOMNodePtr> ChildElements(const host::xml::XMLDOMNode& node, std::u16string_view name)
{
    std::vector<host::xml::XMLDOMNodePtr> out;
    for (const host::xml::XMLDOMNodePtr& child : node.childNodes())
        if (child->nodeType() == host::xml::NODE_ELEMENT && child->nodeName() == name)
            out.push_back(child);
    return out;
}

void ReadRequiredFonts(const host::xml::XMLDOMNode& database, std::vector<std::string>* fonts)
{
    for (const host::xml::XMLDOMNodePtr& font : ChildElements(database, u"require-font"))
        if (std::string name = AttributeText(*font, u"name"); !name.empty())
            fonts->push_back(name);
}

std::string ParseErrorText(const host::xml::XMLDOMDocument& document)
{
    const host::xml::XMLDOMParseError& error = document.parseError();
    return (error.line > 0 ? "line " + std::to_string(error.line) + ": " : std::string()) +
           host::xml::ToUtf8(error.reason);
}
