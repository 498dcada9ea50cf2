// The document tree made from what libxml2 read, and written back as UTF-8.
#include "host/xml/XMLDOMDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <string>

#include "host/sys/WholeFile.h"
#include "host/xml/XmlNames.h"
#include "host/xml/XmlParse.h"

namespace host::xml {

namespace {

// Turns the tree libxml2 parsed into shared XMLDOMNode objects, and turns those back into UTF-8
// markup. Both load and loadXML end in Parse, which converts each top-level node and then frees
// the libxml2 tree, so the nodes keep strings of their own. Going the other way, xml sends the
// same nodes through Write, and save puts that text in a file. Names and text are UTF-16 in the
// nodes and UTF-8 on either side of them.
std::u16string Text(const xmlChar* text) {
    return text ? FromUtf8(reinterpret_cast<const char*>(text)) : std::u16string();
}

// Only the prefix survives, not the namespace address: an element in a default namespace has no
// prefix and gets its local name alone.
std::u16string QualifiedName(const xmlChar* name, const xmlNs* ns) {
    std::u16string local = Text(name);
    return ns && ns->prefix ? Text(ns->prefix) + u":" + local : local;
}

// Null and empty text count as blank. A no-break space does not, since only XML's four white space
// characters are looked for.
bool IsBlank(const xmlChar* text) {
    for (; text && *text; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') return false;
    }
    return true;
}

std::u16string ContentOf(xmlNode* node) {
    // Most values are one piece of text, read where it lies.
    if (xmlNode* only = node->children; only && !only->next && only->type == XML_TEXT_NODE) return Text(only->content);
    // A value in several pieces is joined by libxml2 into a new string, which the caller has to
    // release with xmlFree.
    xmlChar* content = xmlNodeGetContent(node);
    std::u16string text = Text(content);
    xmlFree(content);
    return text;
}

// The node made from a libxml2 node, or null for a kind the tree does not keep. Text that
// is only white space between elements is dropped, as the platform's reader does.
XMLDOMNodePtr Convert(xmlNode* node) {
    switch (node->type) {
    case XML_ELEMENT_NODE: {
        std::vector<std::pair<std::u16string, std::u16string>> attributes;
        // libxml2 keeps namespace declarations apart from the other attributes. Without this loop
        // the written document would use prefixes it never declares.
        for (xmlNs* ns = node->nsDef; ns; ns = ns->next)
            attributes.emplace_back(ns->prefix ? u"xmlns:" + Text(ns->prefix) : u"xmlns", Text(ns->href));
        for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next)
            attributes.emplace_back(QualifiedName(attribute->name, attribute->ns),
                                    ContentOf(reinterpret_cast<xmlNode*>(attribute)));
        auto element = std::make_shared<XMLDOMNode>(QualifiedName(node->name, node->ns), std::move(attributes));
        for (xmlNode* child = node->children; child; child = child->next) {
            if (XMLDOMNodePtr converted = Convert(child)) element->appendChild(converted);
        }
        return element;
    }
    case XML_TEXT_NODE:
        // The test is on the whole node, so "a " keeps its space, while "<a> </a>" becomes an
        // element without children and is written as "<a/>".
        if (IsBlank(node->content)) return nullptr;
        return std::make_shared<XMLDOMNode>(NODE_TEXT, u"#text", Text(node->content));
    case XML_CDATA_SECTION_NODE:
        return std::make_shared<XMLDOMNode>(NODE_CDATA_SECTION, u"#cdata-section", Text(node->content));
    case XML_COMMENT_NODE:
        return std::make_shared<XMLDOMNode>(NODE_COMMENT, u"#comment", Text(node->content));
    case XML_PI_NODE:
        return std::make_shared<XMLDOMNode>(NODE_PROCESSING_INSTRUCTION, Text(node->name), Text(node->content));
    default:
        return nullptr;
    }
}

void Write(const XMLDOMNode& node, std::string* out) {
    switch (node.nodeType()) {
    case NODE_ELEMENT:
        *out += '<';
        *out += ToUtf8(node.nodeName());
        for (const auto& [name, value] : node.attributes()) {
            *out += ' ';
            *out += ToUtf8(name);
            *out += "=\"";
            AppendEscaped(out, value, true);
            *out += '"';
        }
        if (node.childNodes().empty()) {
            *out += "/>";
            return;
        }
        *out += '>';
        for (const XMLDOMNodePtr& child : node.childNodes()) Write(*child, out);
        *out += "</";
        *out += ToUtf8(node.nodeName());
        *out += '>';
        return;
    case NODE_TEXT:
        AppendEscaped(out, node.text(), false);
        return;
    case NODE_CDATA_SECTION: {
        // A "]]>" inside the text closes one section and opens the next.
        std::string text = ToUtf8(node.text());
        // For "x]]>y" the match is at 1: the first section gets "x]]", and ">y" is left for the
        // next, so neither holds the whole terminator.
        for (std::size_t at; (at = text.find("]]>")) != std::string::npos;) {
            *out += "<![CDATA[" + text.substr(0, at + 2) + "]]>";
            text.erase(0, at + 2);
        }
        *out += "<![CDATA[" + text + "]]>";
        return;
    }
    case NODE_COMMENT:
        *out += "<!--" + ToUtf8(node.text()) + "-->";
        return;
    case NODE_PROCESSING_INSTRUCTION:
        *out += "<?" + ToUtf8(node.nodeName()) + (node.text().empty() ? "" : " " + ToUtf8(node.text())) + "?>";
        return;
    }
}

}  // namespace

bool XMLDOMDocument::Parse(const std::string& bytes, const char* encoding) {
    // Emptied before parsing, so a failed parse leaves no trace of the previous document. Nodes a
    // caller still holds live on.
    m_root.reset();
    m_children.clear();
    xmlDocPtr doc = ParseXmlBytes(bytes, encoding, &m_error);
    if (!doc) return false;
    // A document type declaration is also a top-level node here; Convert gives null for it and it
    // is skipped.
    for (xmlNode* node = doc->children; node; node = node->next) {
        XMLDOMNodePtr converted = Convert(node);
        if (!converted) continue;
        // The root is held twice, as m_root and in its place in m_children. Both are the same
        // object, so changes made through documentElement show up in xml().
        if (converted->nodeType() == NODE_ELEMENT) m_root = converted;
        m_children.push_back(converted);
    }
    xmlFreeDoc(doc);
    return true;
}

bool XMLDOMDocument::load(const std::filesystem::path& file) {
    std::string bytes;
    if (!ReadXmlFile(file, &bytes, &m_error)) {
        // Parse is not reached on this path, so the old tree has to be dropped here as well.
        m_root.reset();
        m_children.clear();
        return false;
    }
    return Parse(bytes, nullptr);
}

// The encoding passed is that of the converted bytes. Going by a declaration that names, say,
// UTF-16 would misread them.
bool XMLDOMDocument::loadXML(std::u16string_view text) { return Parse(ToUtf8(text), "UTF-8"); }

std::string XMLDOMDocument::xml() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    for (const XMLDOMNodePtr& node : m_children) {
        Write(*node, &out);
        out += '\n';
    }
    return out;
}

// Without a root there is no well-formed document to write, so the file is left untouched.
bool XMLDOMDocument::save(const std::filesystem::path& file) const {
    if (!m_root) return false;
    return sys::ReplaceWholeFile(file, xml(), 0644);
}

// The document keeps no record of the element: it is lost with the returned pointer unless
// appendChild puts it under a node first.
XMLDOMNodePtr XMLDOMDocument::createElement(std::u16string_view tagName) const {
    if (!IsXmlName(tagName)) return nullptr;
    return std::make_shared<XMLDOMNode>(NODE_ELEMENT, std::u16string(tagName));
}

}  // namespace host::xml
