// The words of a Bible module's verses, read through the reader's Bible classes, turned into
// the word index's keys with the verses each key occurs in.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/mkmodule/ConcordanceModuleWriter.h"
#include "tools/mkmodule/PdbWriter.h"

class CBibleTextModule;
class Versification;

struct WordCollectionOptions {
    std::uint16_t keyType = 0x454E;  // 'EN'
    // Word forms, as the text writes them (such as "LORD"), that get numbered keys of their
    // own beside the plain key of every spelling: key(2) for the form, key(1) for the others.
    std::vector<std::string> formsApart;
};

struct WordCollection {
    std::map<ByteString, std::vector<std::uint16_t>> keys;
    std::uint32_t verses = 0;       // verses with text
    std::uint32_t occurrences = 0;  // words found
    std::uint32_t tooLong = 0;      // words longer than a key, left out
};

// The words of each verse, its markup stripped: runs of the text's word characters, joined
// across a single apostrophe (' or 146) or hyphen between two of them. False with the reason
// when a verse does not decompress.
bool CollectBibleWords(CBibleTextModule& bible, const Versification& versification,
                       const WordCollectionOptions& options, WordCollection* out, std::string* error);

// The Strong's numbers of each verse, from its "$@Z" tags, as keys in the text form "h430",
// "g25", "g2b" (the index lower-cases keys).
bool CollectStrongsNumbers(CBibleTextModule& bible, const Versification& versification, WordCollection* out,
                           std::string* error);

// For the verse-words section: the keys of `collected` that begin at each word of each verse,
// by the reader's phrase rule (the folded text from the word on equals the key and ends at a
// word's end), indexed in key order. A verse whose words a key meets unlike the text would is
// marked to be checked by its text.
bool CollectVerseWords(CBibleTextModule& bible, const Versification& versification, const WordCollection& collected,
                       std::vector<VerseWordsOfVerse>* out, std::string* error);
