// The reading both document kinds share: a file's bytes taken as outside input, and the
// libxml2 parse with its refusals (document types, size) and the reason of each failure.
#pragma once

#include <filesystem>
#include <string>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "host/xml/XMLDOMDocument.h"
#include "host/xml/XmlElementView.h"

namespace host::xml {

// Where a parse gives its elements in place of a tree: each start and end as libxml2's SAX2
// parser reports them (the callbacks' first argument is the parser, whose handlers HandlersOf
// gives); `start` sets `sawElement`.
struct ElementHandlers {
    startElementNsSAX2Func start;
    endElementNsSAX2Func end;
    void* context;
    bool sawElement = false;
};
ElementHandlers* HandlersOf(void* parser);
// Appends an attribute's value as the start handler is given it (from `begin` to `end`) in the
// text the document object reads: an "&" written in the document stands there as "&#38;".
void AppendAttributeValue(std::string* text, const xmlChar* begin, const xmlChar* end);

// The parsed document with a root element, for the caller to free with xmlFreeDoc; null with
// the reason in `error` for text that is empty, too large, not well-formed or has a document
// type that names a file or declares anything. `error` is cleared on success. With
// `handlers`, the elements go to them and the document holds no nodes; the refusals and
// their reasons are the same.
xmlDocPtr ParseXmlBytes(const std::string& bytes, const char* encoding, XMLDOMParseError* error,
                        ElementHandlers* handlers = nullptr);

}  // namespace host::xml
