// The English names of the 85 books in the system's book order: the full name a book table
// shows (at most 24 bytes) and its short form for references (at most 4 bytes).
#pragma once

#include <cstdint>

struct EnglishBookName {
    const char* full;
    const char* abbreviation;
};

constexpr std::uint16_t kEnglishBookNameCount = 85;

// Null for a book number past the last book.
const EnglishBookName* FindEnglishBookName(std::uint16_t book);
