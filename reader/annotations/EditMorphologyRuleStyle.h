// Form 3200 run on one stored highlight style (a Greek morphology rule's), its name shown
// read-only: the style takes the result on OK.
#pragma once

class CAnnotationHost;
struct StoredHighlightStyle;

// True on OK, with the style rewritten; the style is untouched otherwise.
bool EditStyleRecord(CAnnotationHost& host, StoredHighlightStyle& style, const char* name);
