// Reading with libxml2: what is refused before and during the parse, and why.
#include "host/xml/XmlParse.h"

#include <libxml/parser.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "host/sys/BeneathFolder.h"
#include "host/xml/XmlNames.h"

namespace host::xml {

namespace {

// Codes of the faults found before or around the parser's own (whose codes are libxml2's).
constexpr long kUnreadableFile = -1;
constexpr long kEmptyDocument = -2;
constexpr long kDocumentTooLarge = -3;
constexpr long kDocumentType = -4;
constexpr long kNoRootElement = -5;

bool Refuse(XMLDOMParseError* error, long errorCode, std::u16string reason, long line) {
    *error = XMLDOMParseError{errorCode, std::move(reason), line};
    return false;
}

struct ParseState {
    bool sawDocumentType = false;
    ElementHandlers* handlers = nullptr;
};

// A document type declaration could pull in external files or define entities that grow
// without bound; the parse stops as soon as one names a file or opens its own declarations.
// A bare "<!DOCTYPE name>" is passed over: nothing is loaded for it and nothing is kept.
void RefuseDocumentType(void* context, const xmlChar*, const xmlChar* externalId, const xmlChar* systemId) {
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    const bool declarations = parser->input && parser->input->cur && *parser->input->cur == '[';
    if (!externalId && !systemId && !declarations) return;
    static_cast<ParseState*>(parser->_private)->sawDocumentType = true;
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

}  // namespace

ElementHandlers* HandlersOf(void* parser) {
    return static_cast<ParseState*>(static_cast<xmlParserCtxtPtr>(parser)->_private)->handlers;
}

void AppendAttributeValue(std::string* text, const xmlChar* begin, const xmlChar* end) {
    std::string_view raw(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin));
    for (std::size_t at; (at = raw.find("&#38;")) != std::string_view::npos;) {
        text->append(raw.substr(0, at));
        *text += '&';
        raw.remove_prefix(at + 5);
    }
    text->append(raw);
}

xmlDocPtr ParseXmlBytes(const std::string& bytes, const char* encoding, XMLDOMParseError* error,
                        ElementHandlers* handlers) {
    *error = {};
    if (bytes.empty()) {
        Refuse(error, kEmptyDocument, u"the document is empty", 0);
        return nullptr;
    }
    if (bytes.size() > kMaxDocumentBytes) {
        Refuse(error, kDocumentTooLarge,
               u"the document is larger than " + FromUtf8(std::to_string(kMaxDocumentBytes >> 20)) + u" MB", 0);
        return nullptr;
    }
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (!parser) {
        Refuse(error, kUnreadableFile, u"there is no memory to read it", 0);
        return nullptr;
    }
    parser->sax->internalSubset = RefuseDocumentType;
    ParseState state{false, handlers};
    parser->_private = &state;
    if (handlers) {
        // The elements go to the handlers; no node is made, and text, comments and
        // instructions are only checked.
        parser->sax->startElementNs = handlers->start;
        parser->sax->endElementNs = handlers->end;
        parser->sax->characters = nullptr;
        parser->sax->ignorableWhitespace = nullptr;
        parser->sax->cdataBlock = nullptr;
        parser->sax->comment = nullptr;
        parser->sax->processingInstruction = nullptr;
        parser->sax->reference = nullptr;
    }
    int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                  (encoding ? XML_PARSE_IGNORE_ENC : 0);
    xmlDocPtr doc = xmlCtxtReadMemory(parser, bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding, options);
    const bool ok = doc && parser->wellFormed && !doc->intSubset && !doc->extSubset &&
                    (handlers ? handlers->sawElement : xmlDocGetRootElement(doc) != nullptr);
    if (!ok) {
        const xmlError* fault = xmlCtxtGetLastError(parser);
        long line = parser->input ? parser->input->line : 0;
        if (state.sawDocumentType || (doc && (doc->intSubset || doc->extSubset)))
            Refuse(error, kDocumentType,
                   u"a document type declaration that names a file or declares anything is not accepted", line);
        else if (fault && fault->code != 0 && fault->message)
            Refuse(error, fault->code, WithoutParserAdvice(Trimmed(fault->message)), fault->line);
        else
            Refuse(error, kNoRootElement, u"the document has no root element", line);
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    xmlFreeParserCtxt(parser);
    return doc;
}

bool ReadXmlFile(const std::filesystem::path& file, std::string* bytes, XMLDOMParseError* error) {
    // Not through a link, and without waiting on a pipe put in the file's place.
    sys::BeneathFile opened = sys::OpenRegularFile(file.string());
    if (opened.fd < 0)
        return Refuse(error, kUnreadableFile, u"the file " + FromUtf8(sys::BeneathStatusText(opened.status)), 0);
    // Read straight into the text: room for the file as large as it was at the open, and one
    // byte more to see its end; a file grown since gets more room as it goes on.
    bytes->resize(static_cast<std::size_t>(std::min<std::uint64_t>(opened.size, kMaxDocumentBytes)) + 1);
    std::size_t filled = 0;
    bool read = true;
    for (;;) {
        if (filled == bytes->size()) bytes->resize(filled + 64 * 1024);
        ssize_t n = ::read(opened.fd, bytes->data() + filled, bytes->size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) read = false;
        if (n <= 0) break;
        filled += static_cast<std::size_t>(n);
        if (filled > kMaxDocumentBytes) break;
    }
    bytes->resize(filled);
    ::close(opened.fd);
    if (!read) return Refuse(error, kUnreadableFile, u"the file cannot be read", 0);
    return true;
}

}  // namespace host::xml
