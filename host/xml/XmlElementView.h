// A document read as the document object reads it (the same refusals, with the same reasons),
// looked at where the reader left it: for a reader that takes records from a long document
// once, with no tree of shared nodes and no copy of every name and value. Views live as long
// as their document.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "host/xml/XMLDOMDocument.h"

struct _xmlNode;
struct _xmlDoc;

namespace host::xml {

class ElementView {
public:
    ElementView() = default;
    explicit operator bool() const { return m_node != nullptr; }
    // The tag name, as the document object's nodeName gives it (with its prefix), is `name`.
    bool Is(std::string_view name) const;
    // The first element child, and the element after this one among its parent's children;
    // with a name, the first of that name. Empty when there is none.
    ElementView FirstChild() const;
    ElementView FirstChild(std::string_view name) const;
    ElementView Next() const;
    ElementView Next(std::string_view name) const;
    // The attribute's value as UTF-8, found as the document object's attributeValue finds
    // it; false, with `value` emptied, when the element has none.
    bool Attribute(std::string_view name, std::string* value) const;

private:
    friend class ReadOnlyDocument;
    explicit ElementView(_xmlNode* node) : m_node(node) {}

    _xmlNode* m_node = nullptr;
};

class ReadOnlyDocument {
public:
    ReadOnlyDocument() = default;
    ReadOnlyDocument(const ReadOnlyDocument&) = delete;
    ReadOnlyDocument& operator=(const ReadOnlyDocument&) = delete;
    ~ReadOnlyDocument();

    // As XMLDOMDocument::load and loadXML.
    bool load(const std::filesystem::path& file);
    bool loadXML(std::u16string_view text);
    // The root element; empty when the last load failed.
    ElementView documentElement() const;
    const XMLDOMParseError& parseError() const { return m_error; }

private:
    bool Parse(const std::string& bytes, const char* encoding);

    _xmlDoc* m_doc = nullptr;
    XMLDOMParseError m_error;
};

}  // namespace host::xml
