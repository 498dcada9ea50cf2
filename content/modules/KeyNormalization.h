// The key form of a text for a word index or a dictionary word list, by the index's key
// type: dates parsed, words lower-cased and their accented letters folded.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Options of NormalizeKeyEx.
constexpr std::size_t kKeyOptionDateUnparsed = 0;
constexpr std::size_t kKeyOptionKeepCase = 1;
constexpr std::size_t kKeyOptionKeepAccents = 2;

// True for the key types of word indexes ('DD', 'DE', 'EN', 'ES').
bool IsIndexKeyType(std::uint16_t keyType);
bool IsWordKeyType(std::uint16_t keyType);

// The one lower-casing and accent folding of keys, shared by the reader and the module
// builder: when foldAccents is set, every byte of the fold table becomes its plain letter;
// then, when lowerCase is set, every capital of the Western code page the word key types are
// written in becomes its small letter, accented ones included (whatever the locale), so that
// a word in capitals, with its accents or without them, gives one key.
void FoldKey(char* key, std::size_t length, bool lowerCase, bool foldAccents);
// Every byte as FoldKey makes it for a word index (lower case, accents folded): the table a
// verse's words are compared with index keys by.
const std::array<char, 256>& WordFoldTable();

// The index's key type comes from the header of the section searched (a word index's or
// a word list's KeyType()). The results are new size-prefixed texts that the caller frees.
char* NormalizeKeyEx(std::uint16_t indexKeyType, const char* text, std::uint16_t requestedType,
                     const std::uint8_t options[3]);
char* NormalizeKey(std::uint16_t indexKeyType, const char* text, std::uint16_t requestedType);
// The text without its leading and trailing punctuation for the word types (a text of
// punctuation alone gives the empty text and empties the caller's text too), a copy for
// dates, null for other types. 'AA' stands for the index's type.
char* StripKeyPunctuation(std::uint16_t indexKeyType, char* text, std::uint16_t requestedType);
