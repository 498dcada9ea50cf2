// A document read as the document object reads it (the same refusals, with the same reasons),
// kept as its elements and attributes alone in a few flat arrays: for a reader that takes
// records from a long document once, with no node made for each element, attribute and text.
// Views live as long as their document's last load.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "host/xml/XMLDOMDocument.h"

namespace host::xml {

struct ElementTree;

class ElementView {
public:
    ElementView() = default;
    explicit operator bool() const { return m_tree != nullptr; }
    // The tag name, as the document object's nodeName gives it (with its prefix), is `name`.
    bool Is(std::string_view name) const;
    // The first element child, and the element after this one among its parent's children;
    // with a name, the first of that name. Empty when there is none.
    ElementView FirstChild() const;
    ElementView FirstChild(std::string_view name) const;
    ElementView Next() const;
    ElementView Next(std::string_view name) const;
    // The attribute's value as UTF-8, found as the document object's attributeValue finds
    // it; false, with `value` emptied, when the element has none. The view lives as long as
    // the document's last load.
    bool Attribute(std::string_view name, std::string* value) const;
    bool Attribute(std::string_view name, std::string_view* value) const;

private:
    friend class ReadOnlyDocument;
    ElementView(const ElementTree* tree, std::uint32_t index) : m_tree(tree), m_index(index) {}
    static ElementView At(const ElementTree* tree, std::uint32_t index);

    const ElementTree* m_tree = nullptr;
    std::uint32_t m_index = 0;
};

class ReadOnlyDocument {
public:
    ReadOnlyDocument();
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

    std::unique_ptr<ElementTree> m_tree;  // none while the last load failed
    XMLDOMParseError m_error;
};

// An element as the file is read, with no tree kept: for a reader that takes each record
// as it comes. Its names and attributes are matched as ElementView's are; it lives for the
// call it is given to.
class StartedElement {
public:
    int Depth() const { return m_depth; }  // the root's is 0
    bool Is(std::string_view name) const;
    // As ElementView::Attribute, but for namespace declarations, which are not among them.
    bool Attribute(std::string_view name, std::string* value) const;

private:
    friend struct ElementStream;
    StartedElement() = default;
    const void* m_local = nullptr;
    const void* m_prefix = nullptr;
    const void* m_given = nullptr;
    int m_attributes = 0;
    int m_depth = 0;
};

// The file's bytes, not through a link and without waiting on a pipe in its place; false
// with the reason in `error` when it cannot be read (reading stops past kMaxDocumentBytes).
bool ReadXmlFile(const std::filesystem::path& file, std::string* bytes, XMLDOMParseError* error);

// Reads the file as ReadOnlyDocument::load does, with the same refusals and reasons in
// `error`, giving each element's start to `start` in document order; false when it does
// not load (the elements given before the fault were given all the same).
bool ReadElements(const std::filesystem::path& file, void (*start)(const StartedElement&, void*), void* context,
                  XMLDOMParseError* error);
// The same for a file's bytes as ReadXmlFile gives them.
bool ReadElementsOfBytes(const std::string& bytes, void (*start)(const StartedElement&, void*), void* context,
                         XMLDOMParseError* error);

}  // namespace host::xml
