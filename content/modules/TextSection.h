// The reader of a compressed text section: its header, its four decompression tables, the
// index from string numbers to addresses, and the decompression of one stored string.
#pragma once

#include "PAL/data/DataMgr.h"
#include "content/modules/DecompressionTables.h"
#include "content/modules/ModuleSection.h"
#include "content/modules/TextAddress.h"
#include "content/modules/TextSectionHeader.h"

class CTextSection : public ModuleSection {
public:
    static constexpr std::uint16_t kHeaderSize = 26;
    static constexpr std::uint32_t kEntriesPerIndexRecord = 1024;
    static constexpr std::uint16_t kTableRecords = 4;

    CTextSection(CContentModule* owner, bool readTablesPerCall);
    CTextSection(const CTextSection&) = delete;
    CTextSection& operator=(const CTextSection&) = delete;
    virtual ~CTextSection();

    virtual bool Load(std::uint16_t& record);
    virtual const TextSectionHeader* ConvertHeader(const std::uint8_t* raw);
    void Clear();

    bool LoadTables();
    // {0, 0} when the index does not hold the string or its address is not a stored string.
    TextAddress StringAddress(std::uint32_t stringNumber) const;
    // The same, telling a string number past the text's last string from one that the index
    // claims but the string records do not hold (a module cut short or damaged).
    enum class StringLookup : std::uint8_t { kFound, kBeyondText, kDamaged };
    StringLookup FindString(std::uint32_t stringNumber, TextAddress* out) const;
    // Moves the address past one string; false (address unchanged) when no string is there
    // or the next record does not exist.
    bool SkipString(TextAddress& address) const;
    // A new size-prefixed NUL-terminated text, or null.
    char* Decompress(const TextAddress& address);

    const TextSectionHeader* Header() const { return m_header; }
    // The stored string at the address, when the address names one that ends in its record.
    bool StoredString(const TextAddress& address, const std::uint8_t** bytes, std::uint32_t* length) const;

protected:
    // Reads the kind's header of `headerSize` bytes at `record` and checks what every text
    // section needs of it; extraRecords are the kind's own records before the strings.
    bool LoadHeader(std::uint16_t record, std::uint16_t headerSize, std::uint16_t extraRecords);
    // LoadHeader, then the data records' start and the decoding tables; the caller clears the
    // section when this fails, since a kind may hold more than this class releases.
    bool LoadHeaderAndTables(std::uint16_t record, std::uint16_t headerSize, std::uint16_t extraRecords);
    // Loads a section of this class's records alone with the kind's header size, moving
    // `record` past the section; cleared on failure.
    bool LoadPlainSection(std::uint16_t& record, std::uint16_t headerSize);

    const TextSectionHeader* m_header = nullptr;

private:
    struct TableSlot {
        MemHandle handle;
        const std::uint8_t* data;
    };

    bool StringsPerEntryFits(std::uint16_t firstDataRecord) const;
    // Whether the string at the address is the last one of the section's last record.
    bool EndsTheText(const TextAddress& address) const;
    bool LockTables();
    RecordView TableView(std::uint16_t k) const;
    bool BuildTables();
    bool TakeTables();
    void ReleaseTables();

    TextSectionHeader m_headerCopy{};
    TableSlot m_tables[kTableRecords] = {};
    DecompressionTables m_decoding;
    bool m_readTablesPerCall;
    bool m_tablesBuilt = false;
};
