// The image input lines: verses parsed against the versification, pictures read and decoded
// once to take their size and to refuse what the reader could not show.
#include "tools/mkmodule/ImageTsv.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

#include "content/references/Versification.h"
#include "host/image/PngDecoder.h"
#include "tools/mkmodule/CodePage1252.h"
#include "tools/mkmodule/InputFile.h"

namespace {

// Reads the picture lines into the images and the verse index of an ImageModuleInput. Each line's
// verse is checked by ParseVerseText, and its file is loaded by ReadPicture only when the pair of
// file and title is new. An image's position in the list is the number its verses refer to, so
// images may only be appended. The first bad line ends the reading, and what earlier lines added
// stays in the input.
bool ParseVerseText(const std::string& text, const Versification& versification, VerseIndex* verse)
{
    unsigned book = 0, chapter = 0, number = 0;
    char tail = 0;
    // The order of these tests matters: book and chapter are each checked before 1 is taken off
    // and they are used to look up the next limit. A fourth converted item means trailing text, so
    // "1.2.3x" is refused.
    if (std::sscanf(text.c_str(), "%u.%u.%u%c", &book, &chapter, &number, &tail) != 3 || book == 0 ||
        book > kBookCount || chapter == 0 || chapter > versification.ChaptersInBook(u16(book - 1)) || number == 0 ||
        number > versification.VersesInChapter(u16(book - 1), u16(chapter - 1)))
        return false;
    *verse = versification.VerseIndex(u16(book - 1), u16(chapter - 1), u16(number - 1));
    return *verse != kNoVerse;
}

bool ReadPicture(const std::filesystem::path& file, ImageEntry* image, std::string* error)
{
    std::ifstream in;
    if (!OpenInputFile(file, &in, error))
        return false;
    // The file's bytes are kept as they are; the decoded picture serves only for the check and the
    // size, and is then dropped.
    image->png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    host::image::DecodedPng decoded;
    if (host::image::DecodePng(image->png.data(), image->png.size(), &decoded) != host::image::PngError::None ||
        decoded.width > 0xFFFF || decoded.height > 0xFFFF) {
        *error = file.string() + " is no PNG the reader can show";
        return false;
    }
    image->width = static_cast<std::uint16_t>(decoded.width);
    image->height = static_cast<std::uint16_t>(decoded.height);
    return true;
}

}  // namespace

bool ReadImageTsv(std::istream& in, const std::filesystem::path& folder, const Versification& versification,
                  ImageModuleInput* input, std::string* error)
{
    std::map<std::pair<std::string, std::string>, std::uint16_t> known;
    std::string line;
    // Blank lines are skipped but still counted, so that messages name the line as an editor shows
    // it.
    for (std::uint32_t number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        std::string fields[4];
        std::size_t start = 0;
        for (int f = 0; f < 4; ++f) {
            // Only the first three fields end at a tab; the description takes the rest of the
            // line, further tabs included.
            const std::size_t tab = f < 3 ? line.find('\t', start) : std::string::npos;
            if (f < 3 && tab == std::string::npos) {
                *error = "line " + std::to_string(number) + ": expected verse, file, title and description";
                return false;
            }
            fields[f] = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
            start = tab + 1;
        }
        VerseIndex verse = 0;
        if (!ParseVerseText(fields[0], versification, &verse)) {
            *error = "line " + std::to_string(number) + ": no verse \"" + fields[0] + "\"";
            return false;
        }
        // The size before the append is the position the new image will get: the third distinct
        // pair gets 2. A known pair keeps its first number.
        auto [at, isNew] = known.try_emplace({fields[1], fields[2]}, static_cast<std::uint16_t>(input->images.size()));
        if (isNew) {
            ImageEntry image;
            std::string why;
            if (!ReadPicture(folder / fields[1], &image, &why)) {
                *error = "line " + std::to_string(number) + ": " + why;
                return false;
            }
            // Title and description come from the first line of a pair; a description on a later
            // line with the same pair is ignored.
            image.title = Utf8ToWindows1252(fields[2]).text;
            image.description = Utf8ToWindows1252(fields[3]).text;
            input->images.push_back(std::move(image));
        }
        // A verse's images keep the order of the lines, and a repeated line lists its image twice.
        input->verseImages[verse].push_back(at->second);
    }
    return true;
}
