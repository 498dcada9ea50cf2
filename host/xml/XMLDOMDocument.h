// The XML document object: a document tree read with libxml2 and written back as UTF-8.
// Reading honours the encoding a file declares (or its byte-order mark), reaches nothing
// outside the given text (no network, no external entities), refuses a document type
// declaration that names a file or declares anything (a bare "<!DOCTYPE name>" is passed
// over), and refuses input over kMaxDocumentBytes. Nodes are shared objects: a node
// lives while a caller or its parent holds it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host::xml {

enum DOMNodeType {
    NODE_ELEMENT = 1,
    NODE_TEXT = 3,
    NODE_CDATA_SECTION = 4,
    NODE_PROCESSING_INSTRUCTION = 7,
    NODE_COMMENT = 8,
};

constexpr std::size_t kMaxDocumentBytes = 8 * 1024 * 1024;

class XMLDOMNode;
using XMLDOMNodePtr = std::shared_ptr<XMLDOMNode>;

class XMLDOMNode : public std::enable_shared_from_this<XMLDOMNode> {
public:
    XMLDOMNode(DOMNodeType type, std::u16string name, std::u16string text = {});
    // An element as a document holds it: the reader has already checked its names and that
    // no attribute comes twice.
    XMLDOMNode(std::u16string name, std::vector<std::pair<std::u16string, std::u16string>> attributes);
    XMLDOMNode(const XMLDOMNode&) = delete;
    XMLDOMNode& operator=(const XMLDOMNode&) = delete;
    // Children that outlive this node are left without a parent.
    ~XMLDOMNode();

    DOMNodeType nodeType() const { return m_type; }
    // An element's tag name; "#text", "#cdata-section", "#comment", or a processing
    // instruction's target.
    const std::u16string& nodeName() const { return m_name; }
    // The text of a text, section, comment or processing-instruction node.
    const std::u16string& text() const { return m_text; }
    const std::vector<XMLDOMNodePtr>& childNodes() const { return m_children; }

    // Elements only: the attribute's value, or none when the element has no such attribute.
    std::optional<std::u16string> getAttribute(std::u16string_view name) const;
    // The same without a copy: the value held, or null; valid until the attribute changes.
    const std::u16string* attributeValue(std::u16string_view name) const;
    // Elements only: sets or adds the attribute; false for a name XML cannot hold.
    bool setAttribute(std::u16string_view name, std::u16string_view value);
    const std::vector<std::pair<std::u16string, std::u16string>>& attributes() const { return m_attributes; }

    // Elements only: moves `child` to the end of this node's children (out of its old
    // parent, if any). False for a node that is this one or one of its ancestors.
    bool appendChild(const XMLDOMNodePtr& child);

private:
    void RemoveChild(const XMLDOMNode* child);

    DOMNodeType m_type;
    std::u16string m_name;
    std::u16string m_text;
    std::vector<std::pair<std::u16string, std::u16string>> m_attributes;
    std::vector<XMLDOMNodePtr> m_children;
    XMLDOMNode* m_parent = nullptr;
};

// Why the last load did not give a document: the reason in words and the line it was found
// on (0 when the fault is not in the text: a file that cannot be read, an empty document).
struct XMLDOMParseError {
    long errorCode = 0;  // 0 after a load that succeeded
    std::u16string reason;
    long line = 0;
};

class XMLDOMDocument {
public:
    // Reads a file. False (and an empty document) for a file that cannot be read, is too
    // large, or is not well-formed XML.
    bool load(const std::filesystem::path& file);
    // Reads a document from text. The text is already characters, so an encoding its
    // declaration names is passed over.
    bool loadXML(std::u16string_view text);
    // Writes the document as UTF-8 with an XML declaration, to a new file renamed into
    // place: a failed save leaves the old file whole.
    bool save(const std::filesystem::path& file) const;

    // The root element, or null for an empty document.
    XMLDOMNodePtr documentElement() const { return m_root; }
    // Nodes of the document before and after the root element (comments, instructions).
    const std::vector<XMLDOMNodePtr>& childNodes() const { return m_children; }
    // A new element not yet in the tree; null for a name XML cannot hold.
    XMLDOMNodePtr createElement(std::u16string_view tagName) const;
    // The document's text as save writes it.
    std::string xml() const;
    // What the last load or loadXML found wrong.
    const XMLDOMParseError& parseError() const { return m_error; }

private:
    bool Parse(const std::string& bytes, const char* encoding);

    XMLDOMNodePtr m_root;
    XMLDOMParseError m_error;
    std::vector<XMLDOMNodePtr> m_children;
};

}  // namespace host::xml
