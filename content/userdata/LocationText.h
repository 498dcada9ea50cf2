// The title and the note of a location record, as every list of places shows them: the text
// before the first line feed (or the reference text) and the text after it.
#pragma once

class LocationRecord;

// New size-prefixed string, or null for a kind with no reference text and no title.
char* GetLocationTitle(const LocationRecord* record);
// New size-prefixed string whose size counts the NUL; the empty string when there is no note.
char* GetLocationNote(const LocationRecord* record);
