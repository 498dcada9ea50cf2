// Fuzz target: font and style sections from outside, appended to a small sound Bible module,
// are loaded and then read as the program reads them: the first sheet's variant, every sheet
// by id and variant with all its styles, and every font entry's logical font.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "PAL/data/BigEndian.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/ModuleFontFactory.h"
#include "content/modules/ModuleStyleProvider.h"
#include "host/sys/DeviceFolder.h"
#include "tools/mkmodule/BibleModuleWriter.h"

namespace {

std::filesystem::path g_root;
// Built once at start-up and copied for each input, so records appended for one input never reach
// the next.
PdbContents g_bible;

void RemoveRoot() { std::filesystem::remove_all(g_root); }

// The input is a run of records, each a big-endian u16 length and its bytes.
std::vector<ByteString> SplitRecords(const std::uint8_t* data, std::size_t size)
{
    std::vector<ByteString> records;
    std::size_t at = 0;
    while (at + 2 <= size && records.size() < 64) {
        // A length that claims too much is cut to the bytes left: 00 05 41 42 claims five and
        // yields a record of two. A length of zero makes an empty record, and a single byte left
        // at the end is ignored.
        const std::size_t length = std::min<std::size_t>(ReadBigEndian16(data + at), size - at - 2);
        records.emplace_back(data + at + 2, data + at + 2 + length);
        at += 2 + length;
    }
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "styles-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "styles fuzzer: no temporary folder\n");
        std::abort();
    }
    g_root = pattern;
    // The handler takes no argument and reads g_root, which is a static built before this
    // registration and so is destroyed only after the handler has run.
    std::atexit(RemoveRoot);
    host::sys::SetDeviceRoot(g_root);

    BibleModuleInput input;
    input.name = "Fuzz";
    input.type = 0x42424C45;
    const char verse[] = "In the beginning";
    // The NUL that ends the literal is left out of the record.
    input.sections[1].push_back(ByteString(verse, verse + sizeof verse - 1));
    input.books = {40};
    input.fullNames[40] = "Matthew";
    BibleModuleReport report;
    std::string error;
    // Every input is appended to this module, so the run stops if it cannot be built.
    if (!BuildBibleModule(input, CompressorOptions{0, 0}, &g_bible, &report, &error)) {
        std::fprintf(stderr, "styles fuzzer: %s\n", error.c_str());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PdbContents contents = g_bible;
    for (ByteString& record : SplitRecords(data, size))
        contents.records.push_back(std::move(record));
    if (!WritePdbFile(g_root / "Fuzz.pdb", contents))
        return 0;
    DatabaseIdentity identity{};
    identity.type = contents.type;
    identity.creator = contents.creator;
    SetIdentityPath(&identity, "\\Fuzz.pdb");

    CBibleTextModule bible;
    if (!bible.Open(&identity, 0, 0))
        return 0;
    // Being volatile, the sum must really be stored, so the compiler cannot drop the style and
    // face-name reads that feed it as unused.
    volatile std::uint32_t sum = bible.StyleSheets().FirstSheetVariant();
    if (CStyleProvider* provider = bible.GetStyleProvider()) {
        // All 52 pairs of id and variant are asked for whatever the input holds; a pair without a
        // sheet gives null and is passed over.
        for (std::uint16_t id = 0; id < 13; ++id) {
            for (std::uint16_t variant = 0; variant < 4; ++variant) {
                CStyleSheet* sheet = provider->GetSheet(id, variant);
                if (!sheet)
                    continue;
                const std::uint8_t* styles = sheet->GetStyles();
                // A style takes 78 bytes, so a sheet that counts 3 styles must have 234 readable
                // bytes behind GetStyles.
                for (std::uint32_t i = 0; i < 78u * sheet->StyleCount(); ++i)
                    sum = sum + styles[i];
                // Each sheet obtained is released within its own turn, after the last read of its
                // styles.
                sheet->Release();
            }
        }
    }
    FontTableSection& fonts = bible.Fonts();
    for (std::uint16_t i = 0; i < fonts.EntryCount(); ++i) {
        LOGFONTW logicalFont;
        // The face name is read only on success, since logicalFont starts uninitialised.
        if (fonts.LogicalFont(i, &logicalFont))
            sum = sum + logicalFont.lfFaceName[0];
        if (CFontFactory* factory = bible.GetFontTable()) {
            // The font id packs the family in the low 16 bits and the variant above it: family 3,
            // variant 2 gives 0x00020003.
            if (CFont* font = factory->CreateFont(fonts.Entry(i).family | std::uint32_t(fonts.Entry(i).variant) << 16)) {
                font->Init(nullptr);
                font->Release();
            }
        }
    }
    return 0;
}
