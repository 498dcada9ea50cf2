// Reading with libxml2 into the document tree, and writing the tree back as UTF-8.
#include "host/xml/XMLDOMDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/sys/BeneathFolder.h"
#include "host/sys/WholeFile.h"
#include "host/xml/XmlNames.h"

namespace host::xml {

namespace {

// A document type declaration could pull in external files or define entities that grow
// without bound; the parse stops as soon as one names a file or opens its own declarations.
// A bare "<!DOCTYPE name>" is passed over: nothing is loaded for it and nothing is kept.
void RefuseDocumentType(void* context, const xmlChar*, const xmlChar* externalId, const xmlChar* systemId) {
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    const bool declarations = parser->input && parser->input->cur && *parser->input->cur == '[';
    if (!externalId && !systemId && !declarations) return;
    *static_cast<bool*>(parser->_private) = true;
    parser->wellFormed = 0;
    xmlStopParser(parser);
}

// The parser's advice on its own options is no reason a person can act on.
std::u16string WithoutParserAdvice(std::u16string reason) {
    const std::u16string advice = u"use XML_PARSE_HUGE option";
    if (std::size_t at = reason.find(advice); at != std::u16string::npos) {
        reason.erase(at);
        while (!reason.empty() && (reason.back() == u' ' || reason.back() == u',')) reason.pop_back();
    }
    return reason;
}

// A parser message without its line break.
std::u16string Trimmed(const char* message) {
    std::string text(message);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return FromUtf8(text);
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
    // Most values are one piece of text, read where it lies.
    if (xmlNode* only = node->children; only && !only->next && only->type == XML_TEXT_NODE) return Text(only->content);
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

// Codes of the faults found before or around the parser's own (whose codes are libxml2's).
constexpr long kUnreadableFile = -1;
constexpr long kEmptyDocument = -2;
constexpr long kDocumentTooLarge = -3;
constexpr long kDocumentType = -4;
constexpr long kNoRootElement = -5;

bool XMLDOMDocument::Refuse(long errorCode, std::u16string reason, long line) {
    m_root.reset();
    m_children.clear();
    m_error = XMLDOMParseError{errorCode, std::move(reason), line};
    return false;
}

bool XMLDOMDocument::Parse(const std::string& bytes, const char* encoding) {
    m_root.reset();
    m_children.clear();
    m_error = {};
    if (bytes.empty()) return Refuse(kEmptyDocument, u"the document is empty", 0);
    if (bytes.size() > kMaxDocumentBytes)
        return Refuse(kDocumentTooLarge,
                      u"the document is larger than " + FromUtf8(std::to_string(kMaxDocumentBytes >> 20)) + u" MB", 0);
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (!parser) return Refuse(kUnreadableFile, u"there is no memory to read it", 0);
    parser->sax->internalSubset = RefuseDocumentType;
    bool sawDocumentType = false;
    parser->_private = &sawDocumentType;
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
        const xmlError* fault = xmlCtxtGetLastError(parser);
        long line = parser->input ? parser->input->line : 0;
        if (sawDocumentType || (doc && (doc->intSubset || doc->extSubset)))
            Refuse(kDocumentType, u"a document type declaration that names a file or declares anything is not accepted",
                   line);
        else if (fault && fault->code != 0 && fault->message)
            Refuse(fault->code, WithoutParserAdvice(Trimmed(fault->message)), fault->line);
        else
            Refuse(kNoRootElement, u"the document has no root element", line);
    }
    xmlFreeDoc(doc);
    xmlFreeParserCtxt(parser);
    return ok;
}

bool XMLDOMDocument::load(const std::filesystem::path& file) {
    // Not through a link, and without waiting on a pipe put in the file's place.
    sys::BeneathFile opened = sys::OpenRegularFile(file.string());
    if (opened.fd < 0)
        return Refuse(kUnreadableFile, u"the file " + FromUtf8(sys::BeneathStatusText(opened.status)), 0);
    std::string bytes;
    char block[64 * 1024];
    bool read = true;
    for (;;) {
        ssize_t n = ::read(opened.fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) read = false;
        if (n <= 0) break;
        bytes.append(block, static_cast<std::size_t>(n));
        if (bytes.size() > kMaxDocumentBytes) break;
    }
    ::close(opened.fd);
    if (!read) return Refuse(kUnreadableFile, u"the file cannot be read", 0);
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
