// An open database of the data manager with the identity it was opened by, its header values,
// and for content modules a cache that keeps each record's handle from first use to close.
#pragma once

#include "content/databases/DatabaseDescriptor.h"

class CPalmDatabase : public CDatabaseDescriptor {
public:
    // Null unless type and creator are non-zero and the card is 0.
    static CPalmDatabase* Open(const DatabaseIdentity* identity);
    static CPalmDatabase* OpenWithCache(const DatabaseIdentity* identity);
    static CPalmDatabase* OpenByIdentity(const DatabaseIdentity* identity);
    static CPalmDatabase* OpenCached(const DatabaseIdentity* identity);

    ~CPalmDatabase() override;

    void* LockRecord(std::uint16_t index, MemHandle* handleOut) override;
    void UnlockRecord(std::uint16_t index, MemHandle handle) override;
    std::uint16_t GetRecordCount() override;
    // Copies the 32 stored name bytes; a 32-character name has no NUL in dst.
    bool GetName(char* dst) override;
    std::uint16_t GetVersion() override;
    void GetDates(std::uint32_t* created, std::uint32_t* modified, std::uint32_t* backedUp) override;
    bool IsCached() override;
    MemHandle GetRecordHandle(std::uint16_t index) override;
    MemHandle GetCachedRecord(std::uint16_t index, RecordConverter converter, void* context) override;

    virtual bool IsReadOnly();
    virtual void* NewRecord(std::uint16_t* at, MemHandle* handleOut, std::uint32_t size);
    virtual void* ResizeRecord(std::uint16_t index, MemHandle* handleOut, std::uint32_t size);
    virtual bool RemoveRecord(std::uint16_t index, bool remove);
    virtual bool WriteRecord(MemHandle handle, std::uint8_t** ioData, std::uint32_t offset, const void* src,
                             std::uint32_t bytes);

    DmOpenRef Database() const { return m_database; }

private:
    struct CacheSlot {
        void* value;  // a MemHandle, or a private MemBlock copy when owned
        std::uint8_t owned;
    };

    CPalmDatabase() = default;
    void Close();
    std::uint32_t SlotCount() const;

    static constexpr std::uint16_t kReadOnlyAttribute = 0x0002;

    DmOpenRef m_database = nullptr;
    char m_name[32] = {};
    std::uint16_t m_version = 0;
    std::uint16_t m_attributes = 0;
    std::uint32_t m_created = 0;
    std::uint32_t m_modified = 0;
    std::uint32_t m_backedUp = 0;
    std::uint8_t m_cached = 0;
    CacheSlot* m_cache = nullptr;
};
