// Reference texts to packed lists and back, and the explorer input lines.
#include "tools/mkmodule/ExplorerTsv.h"

#include <cstdio>
#include <sstream>

#include "content/references/PackedReference.h"
#include "content/references/Versification.h"
#include "tools/mkmodule/CodePage1252.h"
#include "tools/mkmodule/CompanionTsv.h"

namespace {

// "B.C" (numbers from 1): the first verse of the chapter and its verse count; false otherwise.
bool ParseChapter(const std::string& text, const Versification& versification, VerseIndex* first, u16* verses)
{
    // The %c catches anything after the chapter: "1.2" converts two items and is accepted, "1.2.3"
    // converts three and is refused.
    unsigned book = 0, chapter = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%u.%u%c", &book, &chapter, &tail) != 2 || book == 0 || book > kBookCount ||
        chapter == 0 || chapter > versification.ChaptersInBook(static_cast<u16>(book - 1)))
        return false;
    *first = versification.VerseIndex(static_cast<u16>(book - 1), static_cast<u16>(chapter - 1), 0);
    *verses = versification.VersesInChapter(static_cast<u16>(book - 1), static_cast<u16>(chapter - 1));
    // The outputs are written before this test, so they mean something only when the result is
    // true.
    return *first != kNoVerse && *verses != 0;
}

// Indices count from 0 and the text from 1, so verse index 0 becomes "1.1.1", or "1.1" without its
// verse.
std::string PlaceText(VerseIndex verse, const Versification& versification, bool withVerse)
{
    u16 book = 0, chapter = 0, number = 0;
    versification.SplitVerseIndex(verse, &book, &chapter, &number);
    std::string text = std::to_string(book + 1) + "." + std::to_string(chapter + 1);
    return withVerse ? text + "." + std::to_string(number + 1) : text;
}

}  // namespace

// Tries the forms from the simplest up: no text, one chapter alone, then a list separated by
// semicolons, in which chapters are rewritten as verse ranges before ParseReferenceText packs the
// whole.
bool ParseExplorerReferences(const std::string& text, const Versification& versification, ByteString* list,
                             std::string* error)
{
    // No references: a heading, stored as the list that marks a topic without references.
    if (text.empty()) {
        list->resize(kUnitSize);
        WriteEmptyList(list->data());
        return true;
    }
    VerseIndex first = 0;
    u16 verses = 0;
    // A chapter alone is one whole-chapter unit; among other references it is its verse range.
    if (ParseChapter(text, versification, &first, &verses)) {
        // One unit of three bytes: the index of the chapter's first verse, low byte first, then
        // the kind. An index of 1533 is stored as FD 05.
        list->assign({static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(first >> 8), kWholeChapter});
        return true;
    }
    std::istringstream references(text);
    std::string verseText;
    for (std::string reference; std::getline(references, reference, ';');) {
        // Genesis 1 has 31 verses, so "1.1;1.3.5" is rewritten as "1.1.1-1.1.31;1.3.5". The last
        // verse is first + verses - 1, since the first one is counted too.
        if (ParseChapter(reference, versification, &first, &verses))
            reference = PlaceText(first, versification, true) + "-" +
                        PlaceText(static_cast<VerseIndex>(first + verses - 1), versification, true);
        verseText += (verseText.empty() ? "" : ";") + reference;
    }
    // The message quotes the text as it was given, not the rewritten one, so that it can be found
    // in the input.
    if (!ParseReferenceText(verseText, versification, list)) {
        *error = "malformed references \"" + text + "\"";
        return false;
    }
    return true;
}

// The two lists of a single unit that stand for no reference and for a whole chapter are handled
// first; the loop below would print either one as an ordinary verse.
std::string FormatExplorerReferences(const std::uint8_t* list, std::uint32_t length,
                                     const Versification& versification)
{
    if (length == kUnitSize && IsEmptyList(list))
        return "";
    if (length == kUnitSize && UnitKind(list) == kWholeChapter)
        return PlaceText(ReadVerseIndex(list), versification, false);
    std::string text;
    // Bytes at the end that do not fill a whole unit are ignored.
    for (std::uint32_t at = 0; at + kUnitSize <= length; at += kUnitSize) {
        const std::uint8_t* unit = list + at;
        const VerseIndex verse = ReadVerseIndex(unit);
        u16 book = 0, chapter = 0, number = 0;
        // The call also returns how many verses the chapter has, which the whole-chapter test
        // below needs. With 31 verses from index 0, a range matches when its second unit is index
        // 30.
        const u16 chapterVerses = versification.SplitVerseIndex(verse, &book, &chapter, &number);
        // A range over one whole chapter is written as the chapter, as the parser took it.
        if (UnitKind(unit) == kRange && at + 2 * kUnitSize <= length && number == 0 &&
            ReadVerseIndex(unit + kUnitSize) == verse + chapterVerses - 1) {
            // Moves on to the range's second unit, so that the separator is chosen by what follows
            // the range and its end verse is not printed again.
            at += kUnitSize;
            unit += kUnitSize;
            text += PlaceText(verse, versification, false);
        } else {
            text += PlaceText(verse, versification, true);
        }
        // The last unit gets no separator, and anything stored behind it is not read.
        if (UnitKind(unit) == kListEnd)
            break;
        // The kind of a unit tells what comes next: a range's start is followed by its end, a
        // finished reference by a new one, and anything else by a further verse of the same
        // reference.
        text += UnitKind(unit) == kRange ? "-" : UnitKind(unit) == kReferenceEnd ? ";" : ",";
    }
    return text;
}

namespace {

// A subtopic's list is one record of the module, whose offsets are 16-bit.
constexpr std::size_t kLargestList = 0xFFFF;

// Leading '>' marks, one a level, become leading tab bytes, as the explorer form reads them.
ByteString NestedTitle(const std::string& field, ExplorerTsvReport* report)
{
    // ">> Sea" has two levels and is stored as two tab bytes and "Sea". Spaces before the text are
    // dropped even when there are no marks.
    std::size_t levels = 0;
    while (levels < field.size() && field[levels] == '>')
        ++levels;
    std::size_t text = levels;
    while (text < field.size() && field[text] == ' ')
        ++text;
    // Converts only the text after the marks, so the level bytes are put in front unconverted.
    const ConversionResult title = Utf8ToWindows1252(field.substr(text));
    report->lackingCharacters += title.lacking;
    ByteString stored(levels, kExplorerLevelMark);
    stored.insert(stored.end(), title.text.begin(), title.text.end());
    return stored;
}

}  // namespace

// Appends to input->topics and adds to the report's counts; the other fields of the input are left
// alone. On failure the topics read so far remain in it, so the caller must not build from them.
bool ReadExplorerTsv(std::istream& in, const Versification& versification, ExplorerModuleInput* input,
                     ExplorerTsvReport* report, std::string* error)
{
    std::string line;
    std::uint32_t number = 0;
    std::string previousTopic;
    while (std::getline(in, line)) {
        // Empty lines are counted too, so the number in a message is the line's position in the
        // input.
        ++number;
        // Takes off the carriage return of a CRLF line, which would otherwise end up in the
        // references.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::size_t tab1 = line.find('\t');
        // If there was no first tab the missing position is passed on, so the single test below
        // covers a line with no tab and one with only one.
        const std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        // The topic must not be empty, while an empty subtopic or empty references are accepted.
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
        // Checked here, where the line number is known; the builder applies the same limit but
        // cannot tell which line went over it.
        if (subtopic.list.size() > kLargestList) {
            *error = "line " + std::to_string(number) + ": the references take " + std::to_string(subtopic.list.size()) +
                     " bytes, more than the " + std::to_string(kLargestList) + " of a record";
            return false;
        }
        subtopic.title = NestedTitle(line.substr(tab1 + 1, tab2 - tab1 - 1), report);
        // Compared with the line before only, so the lines of a topic must stand together. A topic
        // that returns after another one gets a second entry of its own.
        if (input->topics.empty() || topic != previousTopic) {
            const ConversionResult title = Utf8ToWindows1252(topic);
            report->lackingCharacters += title.lacking;
            input->topics.push_back({title.text, {}});
            previousTopic = topic;
        }
        // Must come after a new topic is added, since back() is the topic that receives the
        // subtopic.
        input->topics.back().subtopics.push_back(std::move(subtopic));
        ++report->subtopics;
    }
    return true;
}
