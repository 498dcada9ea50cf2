// The base of every section reader: where the section's data records start and the module
// that holds it, with the checked record access the readers share.
#pragma once

#include <cstdint>

class CContentModule;
class CPalmDatabase;
struct SectionHeader;

// A record's bytes as the cache holds them; valid until the module is closed.
struct RecordView {
    const std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
};

class ModuleSection {
public:
    void Init(CContentModule* owner);
    CPalmDatabase* Database() const;
    bool IsPresent() const { return m_firstDataRecord != 0; }
    std::uint16_t FirstDataRecord() const { return m_firstDataRecord; }

    // The cached record; false when it does not exist.
    bool CachedRecord(std::uint32_t index, RecordView* out) const;

protected:
    // Copies the first `size` bytes of the header record at `record`. False when the record
    // cannot be read, is shorter than `size`, or counts data records past the database.
    bool CopyHeaderRecord(std::uint16_t record, std::uint8_t* raw, std::uint16_t size) const;
    // Reads a header record of the six common bytes alone into `header` and takes the data
    // records after it as the section's, moving `record` past them. False, with no data
    // records taken, when the record cannot be read or its header is of another size.
    bool LoadShortHeader(std::uint16_t& record, SectionHeader* header);

    std::uint16_t m_firstDataRecord = 0;
    CContentModule* m_owner = nullptr;
};

// The smallest multiple of 4 not below n.
inline std::uint16_t RoundUp4(std::uint16_t n) { return static_cast<std::uint16_t>((n + 3u) & ~3u); }
