// The reading both document kinds share: a file's bytes taken as outside input, and the
// libxml2 parse with its refusals (document types, size) and the reason of each failure.
#pragma once

#include <filesystem>
#include <string>

#include <libxml/tree.h>

#include "host/xml/XMLDOMDocument.h"

namespace host::xml {

// The file's bytes, not through a link and without waiting on a pipe in its place; false
// with the reason in `error` when it cannot be read (reading stops past kMaxDocumentBytes).
bool ReadXmlFile(const std::filesystem::path& file, std::string* bytes, XMLDOMParseError* error);
// The parsed document with a root element, for the caller to free with xmlFreeDoc; null with
// the reason in `error` for text that is empty, too large, not well-formed or has a document
// type that names a file or declares anything. `error` is cleared on success.
xmlDocPtr ParseXmlBytes(const std::string& bytes, const char* encoding, XMLDOMParseError* error);

}  // namespace host::xml
