// The popup texts that link taps in the reading panes show: a footnote of the Bible text and
// the list of references behind a cross-reference marker or a companion link.
// Each is read from a content module, so each checks what it reads and gives null when the
// module does not hold it.
#pragma once

#include "PAL/system/PalTypes.h"
#include "content/references/BookTableView.h"

class BibleSource;
class CCrossReferenceModule;
class LocationRecord;
class ReferenceFormatter;

// A new size-prefixed text of the Bible's footnote of that number; null when the text has
// no footnotes or not that one.
char* FootnoteText(BibleSource* bible, u16 number);

// The popup text of the references listed at the module's entry, "$0", the references
// joined, "$" and a NUL, with *outLink a kind-1 record of the listed verses that the caller
// owns; null (and no link) when the entry holds no list.
void* ReferenceListText(CCrossReferenceModule* module, u32 entry, const ReferenceFormatter& formatter,
                        BookTable bookTable, LocationRecord** outLink);
