// The font section of a module (tag 24, or the older tag 17 that is checked and skipped): a
// table of font entries, each naming a font request and a display mode, whose logical-font
// records follow as the section's data records.
#pragma once

#include <cstdint>

#include "PAL/data/DataMgr.h"
#include "content/modules/ModuleSection.h"
#include "host/gdi/WinGdi.h"

class CModuleFontFactory;

struct FontEntry {
    std::uint16_t family;
    std::uint16_t variant;
    std::uint16_t sizeIndex;
    std::uint16_t style;
    std::uint16_t displayMode;
};
static_assert(sizeof(FontEntry) == 10);

// The header record in native order: the section header, the entry count, the entries.
struct FontSectionHeader {
    std::uint16_t size;
    std::uint16_t count;
    std::uint16_t tag;
    std::uint16_t entryCount;
    FontEntry entries[1];
};
static_assert(sizeof(FontSectionHeader) == 18);

constexpr std::uint16_t kFontSectionFixedSize = 8;
constexpr std::uint16_t kLogicalFontSize = 92;
static_assert(sizeof(LOGFONTW) == kLogicalFontSize);

class FontTableSection : public ModuleSection {
public:
    FontTableSection() = default;
    ~FontTableSection();
    FontTableSection(const FontTableSection&) = delete;
    FontTableSection& operator=(const FontTableSection&) = delete;

    // Loads the tag-24 section whose header record is *recordIndexInOut and steps past it.
    bool Load(std::uint16_t* recordIndexInOut);
    // Checks a tag-17 section's header the same way and steps past it, keeping nothing.
    bool Validate(std::uint16_t* recordIndexInOut);
    void Clear();

    // Made on first request; null while the section is absent.
    CModuleFontFactory* GetFontFactory();

    std::uint16_t EntryCount() const { return m_header ? m_header->entryCount : 0; }
    const FontEntry& Entry(std::uint16_t i) const { return m_header->entries[i]; }
    // The first entry of that family and variant (for any size and style); -1 when none.
    std::int32_t FindFamily(std::uint16_t family, std::uint16_t variant) const;
    // The first entry of the whole request and the display mode; -1 when none.
    std::int32_t FindEntry(std::uint16_t family, std::uint16_t variant, std::uint16_t sizeIndex, std::uint16_t style,
                           std::uint16_t displayMode) const;
    // The logical font of entry i; false when the section has no whole 92-byte record for it.
    bool LogicalFont(std::uint16_t i, LOGFONTW* out) const;
    // The record that holds entry i's logical font.
    std::uint16_t EntryRecord(std::uint16_t i) const { return static_cast<std::uint16_t>(m_firstDataRecord + i); }

private:
    // The header's words checked in place: the size is 8 + 10 x n, at least 18, the record
    // holds that much, and the data records it counts exist.
    bool ReadHeader(std::uint16_t record, const std::uint8_t** data, MemHandle* handle, std::uint16_t* size,
                    std::uint16_t* count) const;
    void FreeHeader();

    FontSectionHeader* m_header = nullptr;  // a MemBlock, owned
    CModuleFontFactory* m_factory = nullptr;
};
