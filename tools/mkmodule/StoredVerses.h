// Every verse a Bible module's text holds, decompressed in verse-index order: the walk the dump
// and the concordance builder share.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CBibleTextSection;
class Versification;

// Calls visit with each verse index and its text (the walk frees it afterwards; visit may change
// it in place). Verses of sections the text lacks are passed over; a verse the text cannot hold
// or decompress ends the walk with false and a message.
bool ForEachStoredVerse(CBibleTextSection& text, const Versification& versification,
                        const std::function<void(std::uint32_t index, char* verse)>& visit, std::string* error);
