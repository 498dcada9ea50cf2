// The root of every content module kind: opens the database with its record cache, checks
// the version and the format record, and has the kind load its tagged sections.
#pragma once

#include <cstdint>

#include "PAL/data/DataMgr.h"
#include "content/databases/DatabaseIdentity.h"
#include "content/databases/PalmDatabase.h"
#include "content/modules/InfoSection.h"

class CPalmDatabase;
class CFontFactory;
class CStyleProvider;

// Results of Open, kept in the module's status.
enum ModuleStatus : std::uint16_t {
    kModuleOpen = 0,
    kModuleDatabaseFailed = 1,
    kModuleVersionTooLow = 2,
    kModuleVersionTooHigh = 3,
    kModuleMalformed = 100,
    kModuleFormatRecordUnreadable = 101,
};

class CContentModule {
public:
    CContentModule();
    CContentModule(const CContentModule&) = delete;
    CContentModule& operator=(const CContentModule&) = delete;

    virtual bool Load() = 0;
    virtual void Clear() = 0;
    // The factory of the module's own fonts, and the provider of its style sheets.
    virtual CFontFactory* GetFontTable() { return nullptr; }
    virtual CStyleProvider* GetStyleProvider() { return nullptr; }
    virtual std::uint32_t GetTypeCode();

    bool Open(const DatabaseIdentity* identity, std::uint16_t minVersion, std::uint16_t maxVersion);
    void Close();
    // Closes the database but keeps what the sections copied at load (an entry index's
    // header); a section that reads records finds none until the module is opened again.
    void CloseDatabase();

    // New size-prefixed copies of the information section's record 0 and record i + 1.
    void* GetInfoText() const;
    void* GetInfoRecord(std::uint16_t i) const;

    CPalmDatabase* Database() const { return m_database; }
    std::uint16_t Status() const { return m_status; }
    std::uint16_t FormatWord() const { return m_formatWord; }

protected:
    // Each kind destroys itself through its own destructor; the root's is not virtual.
    ~CContentModule();

    // The loop every kind loads with: filler records are skipped, and every other header
    // record goes to loadSection(tag, record), which loads or refuses it.
    template <typename LoadSection>
    bool LoadSections(LoadSection&& loadSection);
    // Steps over a section whose reader this kind does not keep; false when its header record
    // is unreadable or counts records past the database.
    bool StepOverSection(std::uint16_t& record);

    MemHandle m_record0 = nullptr;
    const std::uint16_t* m_header = nullptr;
    std::uint16_t m_formatWord = 0;
    CPalmDatabase* m_database = nullptr;
    std::uint16_t m_status = 0;
    std::uint8_t m_ownsDatabase = 1;
    InfoSection m_info;
};

// Reads the tag of the header record at `record`; false when the record is shorter than a
// section header or cannot be read.
bool ReadSectionTag(CPalmDatabase* database, std::uint16_t record, std::uint16_t* tag);

constexpr std::uint16_t kFillerTag = 23;

template <typename LoadSection>
bool CContentModule::LoadSections(LoadSection&& loadSection)
{
    std::uint16_t record = 1;
    // The count is read anew on every pass, as section readers may add records.
    while (record < DmNumRecords(m_database->Database())) {
        std::uint16_t tag = 0;
        if (!ReadSectionTag(m_database, record, &tag))
            return false;
        if (tag == kFillerTag) {
            ++record;
            continue;
        }
        const std::uint16_t before = record;
        if (!loadSection(tag, record) || record <= before)
            return false;
    }
    return true;
}
