// Reading with libxml2 into the document tree, and writing the tree back as UTF-8.
#include "host/xml/XMLDOMDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <fstream>
#include <system_error>

#include "host/sys/WholeFile.h"
#include "host/xml/XmlNames.h"

namespace host::xml {

namespace {

// A document type declaration could pull in external files or define entities that grow
// without bound; the parse stops as soon as one begins.
void RefuseDocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    parser->wellFormed = 0;
    xmlStopParser(parser);
}

std::u16string Text(const xmlChar* text) {
    return text ? FromUtf8(reinterpret_cast<const char*>(text)) : std::u16string();
}

std::u16string QualifiedName(const xmlChar* name, const xmlNs* ns) {
    std::u16string local = Text(name);
    return ns && ns->prefix ? Text(ns->prefix) + u":" + local : local;
}

bool IsBlank(const xmlChar* text) {
    for (; text && *text; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') return false;
    }
    return true;
}

std::u16string ContentOf(xmlNode* node) {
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
        auto element = std::make_shared<XMLDOMNode>(NODE_ELEMENT, QualifiedName(node->name, node->ns));
        for (xmlNs* ns = node->nsDef; ns; ns = ns->next)
            element->setAttribute(ns->prefix ? u"xmlns:" + Text(ns->prefix) : u"xmlns", Text(ns->href));
        for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next)
            element->setAttribute(QualifiedName(attribute->name, attribute->ns),
                                  ContentOf(reinterpret_cast<xmlNode*>(attribute)));
        for (xmlNode* child = node->children; child; child = child->next) {
            if (XMLDOMNodePtr converted = Convert(child)) element->appendChild(converted);
        }
        return element;
    }
    case XML_TEXT_NODE:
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

void AppendEscaped(std::string* out, std::u16string_view text, bool inAttribute) {
    for (char c : ToUtf8(text)) {
        switch (c) {
        case '&': *out += "&amp;"; break;
        case '<': *out += "&lt;"; break;
        case '>': *out += "&gt;"; break;
        case '"': *out += inAttribute ? "&quot;" : "\""; break;
        case '\t': *out += inAttribute ? "&#9;" : "\t"; break;
        case '\n': *out += inAttribute ? "&#10;" : "\n"; break;
        case '\r': *out += "&#13;"; break;
        default: *out += c;
        }
    }
}

void Write(const XMLDOMNode& node, std::string* out) {
    switch (node.nodeType()) {
    case NODE_ELEMENT:
        *out += '<' + ToUtf8(node.nodeName());
        for (const auto& [name, value] : node.attributes()) {
            *out += ' ' + ToUtf8(name) + "=\"";
            AppendEscaped(out, value, true);
            *out += '"';
        }
        if (node.childNodes().empty()) {
            *out += "/>";
            return;
        }
        *out += '>';
        for (const XMLDOMNodePtr& child : node.childNodes()) Write(*child, out);
        *out += "</" + ToUtf8(node.nodeName()) + '>';
        return;
    case NODE_TEXT:
        AppendEscaped(out, node.text(), false);
        return;
    case NODE_CDATA_SECTION: {
        // A "]]>" inside the text closes one section and opens the next.
        std::string text = ToUtf8(node.text());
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
    m_root.reset();
    m_children.clear();
    if (bytes.empty() || bytes.size() > kMaxDocumentBytes) return false;
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (!parser) return false;
    parser->sax->internalSubset = RefuseDocumentType;
    int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                  (encoding ? XML_PARSE_IGNORE_ENC : 0);
    xmlDocPtr doc = xmlCtxtReadMemory(parser, bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding, options);
    bool ok = doc && parser->wellFormed && !doc->intSubset && !doc->extSubset;
    if (ok) {
        for (xmlNode* node = doc->children; node; node = node->next) {
            XMLDOMNodePtr converted = Convert(node);
            if (!converted) continue;
            if (converted->nodeType() == NODE_ELEMENT) m_root = converted;
            m_children.push_back(converted);
        }
        ok = m_root != nullptr;
    }
    if (!ok) {
        m_root.reset();
        m_children.clear();
    }
    xmlFreeDoc(doc);
    xmlFreeParserCtxt(parser);
    return ok;
}

bool XMLDOMDocument::load(const std::filesystem::path& file) {
    m_root.reset();
    m_children.clear();
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return false;
    std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > kMaxDocumentBytes) return false;
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
    return Parse(bytes, nullptr);
}

bool XMLDOMDocument::loadXML(std::u16string_view text) { return Parse(ToUtf8(text), "UTF-8"); }

std::string XMLDOMDocument::xml() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    for (const XMLDOMNodePtr& node : m_children) {
        Write(*node, &out);
        out += '\n';
    }
    return out;
}

bool XMLDOMDocument::save(const std::filesystem::path& file) const {
    if (!m_root) return false;
    return sys::ReplaceWholeFile(file, xml(), 0644);
}

XMLDOMNodePtr XMLDOMDocument::createElement(std::u16string_view tagName) const {
    if (!IsXmlName(tagName)) return nullptr;
    return std::make_shared<XMLDOMNode>(NODE_ELEMENT, std::u16string(tagName));
}

}  // namespace host::xml
