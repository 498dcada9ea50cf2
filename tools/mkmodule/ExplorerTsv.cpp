// Reference texts to packed lists and back, and the explorer input lines.
#include "tools/mkmodule/ExplorerTsv.h"

#include <cstdio>
#include <sstream>

#include "content/references/PackedReference.h"
#include "content/references/Versification.h"
#include "tools/mkmodule/CodePage1252.h"

namespace {

// "B.C.V" or "B.C" (verse 0 and *wholeChapter set); numbers from 1.
bool ParsePlace(const std::string& text, const Versification& versification, VerseIndex* verse, bool* wholeChapter)
{
    unsigned book = 0, chapter = 0, number = 0;
    char end = 0;
    const int fields = std::sscanf(text.c_str(), "%u.%u.%u%c", &book, &chapter, &number, &end);
    *wholeChapter = fields == 2;
    if (fields == 2)
        number = 1;
    if ((fields != 2 && fields != 3) || book == 0 || book > kBookCount || chapter == 0 ||
        chapter > versification.ChaptersInBook(static_cast<u16>(book - 1)) || number == 0 ||
        number > versification.VersesInChapter(static_cast<u16>(book - 1), static_cast<u16>(chapter - 1)))
        return false;
    *verse = versification.VerseIndex(static_cast<u16>(book - 1), static_cast<u16>(chapter - 1),
                                      static_cast<u16>(number - 1));
    return *verse != kNoVerse;
}

void AppendUnit(ByteString& list, VerseIndex verse, std::uint8_t kind)
{
    list.push_back(static_cast<std::uint8_t>(verse));
    list.push_back(static_cast<std::uint8_t>(verse >> 8));
    list.push_back(kind);
}

std::string PlaceText(VerseIndex verse, const Versification& versification, bool withVerse)
{
    u16 book = 0, chapter = 0, number = 0;
    versification.SplitVerseIndex(verse, &book, &chapter, &number);
    std::string text = std::to_string(book + 1) + "." + std::to_string(chapter + 1);
    return withVerse ? text + "." + std::to_string(number + 1) : text;
}

}  // namespace

bool ParseExplorerReferences(const std::string& text, const Versification& versification, ByteString* list,
                             std::string* error)
{
    list->clear();
    std::istringstream references(text);
    std::string reference;
    std::vector<std::pair<VerseIndex, VerseIndex>> ranges;
    bool onlyChapter = false;
    while (std::getline(references, reference, ';')) {
        const std::size_t dash = reference.find('-');
        VerseIndex first = 0, last = 0;
        bool firstWhole = false, lastWhole = false;
        if (!ParsePlace(reference.substr(0, dash), versification, &first, &firstWhole) ||
            (dash != std::string::npos &&
             (!ParsePlace(reference.substr(dash + 1), versification, &last, &lastWhole) || firstWhole || lastWhole))) {
            *error = "malformed reference \"" + reference + "\"";
            return false;
        }
        if (firstWhole) {
            onlyChapter = true;
            u16 book = 0, chapter = 0, number = 0;
            last = static_cast<VerseIndex>(first + versification.SplitVerseIndex(first, &book, &chapter, &number) - 1);
        } else if (dash == std::string::npos) {
            last = first;
        }
        if (last < first) {
            *error = "reference \"" + reference + "\" runs backwards";
            return false;
        }
        ranges.emplace_back(first, last);
    }
    if (ranges.empty()) {
        *error = "no references";
        return false;
    }
    // A chapter alone is one whole-chapter unit; among others it is written as its range.
    if (ranges.size() == 1 && onlyChapter) {
        AppendUnit(*list, ranges[0].first, kWholeChapter);
        return true;
    }
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const std::uint8_t end = i + 1 == ranges.size() ? kListEnd : kReferenceEnd;
        if (ranges[i].first != ranges[i].second)
            AppendUnit(*list, ranges[i].first, kRange);
        AppendUnit(*list, ranges[i].second, end);
    }
    return true;
}

std::string FormatExplorerReferences(const std::uint8_t* list, std::uint32_t length,
                                     const Versification& versification)
{
    if (length == kUnitSize && UnitKind(list) == kWholeChapter)
        return PlaceText(ReadVerseIndex(list), versification, false);
    std::string text;
    for (std::uint32_t at = 0; at + kUnitSize <= length; at += kUnitSize) {
        const std::uint8_t* unit = list + at;
        const VerseIndex verse = ReadVerseIndex(unit);
        u16 book = 0, chapter = 0, number = 0;
        const u16 chapterVerses = versification.SplitVerseIndex(verse, &book, &chapter, &number);
        // A range over one whole chapter is written as the chapter, as the parser took it.
        if (UnitKind(unit) == kRange && at + 2 * kUnitSize <= length && number == 0 &&
            ReadVerseIndex(unit + kUnitSize) == verse + chapterVerses - 1) {
            at += kUnitSize;
            unit += kUnitSize;
            text += PlaceText(verse, versification, false);
        } else {
            text += PlaceText(verse, versification, true);
        }
        if (UnitKind(unit) == kRange)
            text += "-";
        else if (UnitKind(unit) == kReferenceEnd)
            text += ";";
    }
    return text;
}

bool ReadExplorerTsv(std::istream& in, const Versification& versification, ExplorerModuleInput* input,
                     ExplorerTsvReport* report, std::string* error)
{
    std::string line;
    std::uint32_t number = 0;
    std::string previousTopic;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos || tab1 == 0) {
            *error = "line " + std::to_string(number) + ": expected topic, subtopic and references";
            return false;
        }
        const std::string topic = line.substr(0, tab1);
        ExplorerSubtopic subtopic;
        std::string why;
        if (!ParseExplorerReferences(line.substr(tab2 + 1), versification, &subtopic.list, &why)) {
            *error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        const ConversionResult subtitle = Utf8ToWindows1252(line.substr(tab1 + 1, tab2 - tab1 - 1));
        subtopic.title = subtitle.text;
        report->lackingCharacters += subtitle.lacking;
        if (input->topics.empty() || topic != previousTopic) {
            const ConversionResult title = Utf8ToWindows1252(topic);
            report->lackingCharacters += title.lacking;
            input->topics.push_back({title.text, {}});
            previousTopic = topic;
        }
        input->topics.back().subtopics.push_back(std::move(subtopic));
        ++report->subtopics;
    }
    return true;
}
