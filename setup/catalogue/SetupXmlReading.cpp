/*
 * Takes attribute text and font names out of setup XML and puts parse faults into words. Fonts
 * come either from the children of a loaded element or from one element during a streaming read,
 * and both ways skip empty names.
 */
#include "setup/catalogue/SetupXmlReading.h"

#include "host/xml/XmlNames.h"

std::string_view AttributeText(const host::xml::ElementView& element, std::string_view name)
{
    std::string_view value;
    element.Attribute(name, &value);
    return value;
}

void ReadRequiredFonts(const host::xml::ElementView& database, std::vector<std::string>* fonts)
{
    for (host::xml::ElementView font = database.FirstChild("require-font"); font; font = font.Next("require-font"))
        if (std::string_view name = AttributeText(font, "name"); !name.empty())
            fonts->emplace_back(name);
}

void ReadRequiredFont(const host::xml::StartedElement& font, std::vector<std::string>* fonts)
{
    // The name is read straight into a new last entry, which is taken out again when it stays
    // empty.
    std::string& name = fonts->emplace_back();
    if (!font.Attribute("name", &name) || name.empty())
        fonts->pop_back();
}

std::string ParseErrorText(const host::xml::XMLDOMParseError& error)
{
    return (error.line > 0 ? "line " + std::to_string(error.line) + ": " : std::string()) +
           host::xml::ToUtf8(error.reason);
}

std::string ParseErrorText(const host::xml::ReadOnlyDocument& document)
{
    return ParseErrorText(document.parseError());
}
