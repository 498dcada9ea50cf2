// The reader's separate cross-reference database, opened by type code through the
// open-database cache; while none is open it holds its empty module.
#pragma once

#include <cstdint>

class CCrossReferenceModule;

class CrossReferenceSource {
public:
    CrossReferenceSource();
    ~CrossReferenceSource() = default;
    CrossReferenceSource(const CrossReferenceSource&) = delete;
    CrossReferenceSource& operator=(const CrossReferenceSource&) = delete;

    // Type 0, or a product mode other than the reader, opens nothing and succeeds.
    bool Open(std::uint32_t type);
    void Close(bool clearStatus);

    // Never null: the empty module while none is open.
    CCrossReferenceModule* Module() const { return m_module; }
    bool IsModuleOpen() const;
    std::uint32_t Status() const { return m_status; }
    std::uint32_t Type() const { return m_type; }

    static CCrossReferenceModule& EmptyModule();

private:
    CCrossReferenceModule* m_module;
    std::uint32_t m_status = 0;
    std::uint32_t m_type = 0;
};
