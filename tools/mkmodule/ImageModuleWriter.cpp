// The image module's record plan: format record, information, the verse-to-image index (its
// presence bitmap over every verse index as the third key range, then the sorted run of verses
// and image numbers cut into records between verses), then the images, picture and description
// in turn.
#include "tools/mkmodule/ImageModuleWriter.h"

#include "content/references/Versification.h"
#include "tools/mkmodule/SectionRecordBytes.h"

namespace {

// Turns a filled ImageModuleInput into the records of a database. BuildImageModule checks the
// whole verse index first, as the index helpers rely on its limits, then adds the opening records,
// the index and the images in that order. The index data is cut before its header is made, because
// the header carries the record count. Titles and record sizes are checked while images are being
// added, so after a false result the output may be partly filled and must not be used.
constexpr std::uint16_t kVerseImageTag = 25;
constexpr std::uint16_t kImagesTag = 32;
// Added to an image's position to make the number stored in the index: position 3 is stored as
// 50003.
constexpr std::uint16_t kImageNumberBase = 50000;
constexpr std::size_t kIndexValuesPerRecord = 1024;
constexpr std::size_t kRecordLimit = 0xFFFF;
constexpr std::size_t kTitleField = 32;

std::vector<ByteString> IndexRecords(const ImageModuleInput& input)
{
    std::vector<ByteString> records;
    // The map yields verses in ascending order, which keeps the run sorted. With 1020 values in a
    // record, a verse with 4 images would make 1020 + 1 + 4 = 1025, over the limit of 1024, and so
    // opens a new record.
    for (const auto& [verse, images] : input.verseImages) {
        // A verse's image numbers stand in the same record as the verse.
        if (records.empty() || records.back().size() / 2 + 1 + images.size() > kIndexValuesPerRecord)
            records.emplace_back();
        AppendBigEndian16(records.back(), verse);
        for (const std::uint16_t image : images)
            AppendBigEndian16(records.back(), static_cast<std::uint16_t>(kImageNumberBase + image));
    }
    return records;
}

ByteString IndexHeader(const ImageModuleInput& input, std::size_t dataRecords)
{
    const std::size_t bitmapBytes = (kVerseCount + 7u) / 8u;
    // The bitmap starts at byte 18 and its space is rounded up to a multiple of four: 10 bytes
    // would take 12.
    ByteString header = SectionHeaderRecord(18 + (bitmapBytes + 3) / 4 * 4, dataRecords, kVerseImageTag);
    // Ranges 1 and 2 stay empty; range 3 runs over every verse index from 0.
    WriteBigEndian16(&header[16], kVerseCount);
    // The lowest bit comes first: verse index 10 sets bit 2 of the second bitmap byte, header[19].
    // The caller has already checked that each index is below kVerseCount.
    for (const auto& entry : input.verseImages)
        header[18 + entry.first / 8] |= static_cast<std::uint8_t>(1u << (entry.first % 8));
    return header;
}

}  // namespace

bool BuildImageModule(const ImageModuleInput& input, PdbContents* out, std::string* error)
{
    for (const auto& [verse, images] : input.verseImages) {
        // The verse takes one of the 1024 values itself, so it can have at most 1023 images.
        if (verse >= kVerseCount || images.empty() || images.size() + 1 > kIndexValuesPerRecord) {
            *error = "verse index " + std::to_string(verse) + " outside the versification or with no images";
            return false;
        }
        // The second limit keeps the stored number within 16 bits: the highest position accepted
        // is 15534, stored as 65534.
        for (const std::uint16_t image : images)
            if (image >= input.images.size() || image >= 0xFFFF - kImageNumberBase) {
                *error = "verse index " + std::to_string(verse) + " names image " + std::to_string(image) +
                         ", which does not exist";
                return false;
            }
    }
    // Each image takes two records; the margin of 1000 is kept for the others. The limit works out
    // at 32267 images.
    if (input.images.size() * 2 > 0xFFFF - 1000) {
        *error = "too many images for one database";
        return false;
    }
    StartModuleRecords(input.name, input.type, input.creator, input.version, input.about, out);
    PdbContents& pdb = *out;

    const std::vector<ByteString> index = IndexRecords(input);
    pdb.records.push_back(IndexHeader(input, index.size()));
    pdb.records.insert(pdb.records.end(), index.begin(), index.end());

    ByteString images = SectionHeaderRecord(14, 2 * input.images.size(), kImagesTag);
    WriteBigEndian16(&images[6], input.depth);
    WriteBigEndian32(&images[8], input.screenSize);
    WriteBigEndian16(&images[12], input.density);
    pdb.records.push_back(images);
    for (const ImageEntry& image : input.images) {
        // At most 31 bytes in a zero-filled field of 32 leave at least one zero to end the title.
        if (image.title.size() >= kTitleField) {
            *error = "the title \"" + std::string(image.title.begin(), image.title.end()) + "\" is longer than 31 bytes";
            return false;
        }
        // Width and height take four bytes and the title field 32, so the description text starts
        // at byte 36.
        ByteString description(4 + kTitleField, 0);
        WriteBigEndian16(&description[0], image.width);
        WriteBigEndian16(&description[2], image.height);
        std::copy(image.title.begin(), image.title.end(), description.begin() + 4);
        description.insert(description.end(), image.description.begin(), image.description.end());
        description.push_back(0);
        if (image.png.size() > kRecordLimit || description.size() > kRecordLimit) {
            *error = "an image record outgrows 64 KB";
            return false;
        }
        pdb.records.push_back(image.png);
        pdb.records.push_back(std::move(description));
    }
    return true;
}
