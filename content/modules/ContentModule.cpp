// Opening and closing a content module, and the information texts every kind offers.
#include "content/modules/ContentModule.h"

#include "PAL/data/BigEndian.h"
#include "content/databases/PalmDatabase.h"
#include "content/modules/SectionHeader.h"

namespace {

// Opens a module in stages: the database, its version, the format word in record 0, then the
// kind's own Load, with m_status telling which stage failed. Record 0 stays locked from a
// successful read until CloseDatabase. While loading, ReadSectionTag and StepOverSection each lock
// a header record only as long as they read it.
constexpr std::uint16_t kFormatNumber = 2;

}  // namespace

CContentModule::CContentModule() { m_info.Init(this); }

// Cannot call Close, because Clear is pure virtual at this level; a kind such as
// CConcordanceModule closes in its own destructor, while its sections still exist.
CContentModule::~CContentModule() = default;

std::uint32_t CContentModule::GetTypeCode() { return m_database ? m_database->Identity().type : 0; }

bool CContentModule::Open(const DatabaseIdentity* identity, std::uint16_t minVersion, std::uint16_t maxVersion)
{
    m_database = CPalmDatabase::OpenWithCache(identity);
    if (!m_database) {
        m_status = kModuleDatabaseFailed;
        return false;
    }
    // A minVersion of 0, or one above maxVersion, turns the check off. With 2 and 3, version 4
    // ends as kModuleVersionTooHigh.
    if (minVersion != 0 && minVersion <= maxVersion) {
        const std::uint16_t version = m_database->GetVersion();
        if (version < minVersion || version > maxVersion) {
            delete m_database;
            m_database = nullptr;
            m_status = version < minVersion ? kModuleVersionTooLow : kModuleVersionTooHigh;
            return false;
        }
    }
    MemHandle handle = nullptr;
    const void* data = m_database->LockRecord(0, &handle);
    // A format record too short for its number is as unreadable as a missing one.
    if (!data || MemHandleSize(handle) < 2) {
        if (data)
            m_database->UnlockRecord(0, handle);
        m_status = kModuleFormatRecordUnreadable;
        // m_record0 is not set yet, so Close does not unlock this record a second time.
        Close();
        return false;
    }
    m_record0 = handle;
    m_formatWord = ReadBigEndian16(static_cast<const std::uint8_t*>(data));
    m_header = &m_formatWord;
    if (m_formatWord == kFormatNumber && Load()) {
        m_status = kModuleOpen;
        return true;
    }
    m_status = kModuleMalformed;
    Close();
    return false;
}

void CContentModule::Close()
{
    Clear();
    CloseDatabase();
}

void CContentModule::CloseDatabase()
{
    if (!m_ownsDatabase || !m_database)
        return;
    // Has to come before the delete, as the unlock goes through the database.
    if (m_record0)
        m_database->UnlockRecord(0, m_record0);
    delete m_database;
    m_database = nullptr;
    m_record0 = nullptr;
    m_header = nullptr;
}

void* CContentModule::GetInfoText() const { return m_info.CopyRecord(0); }

void* CContentModule::GetInfoRecord(std::uint16_t i) const
{
    // For 0xFFFF, i + 1 would wrap to 0 and give GetInfoText's record instead.
    return i == 0xFFFF ? nullptr : m_info.CopyRecord(static_cast<std::uint16_t>(i + 1));
}

bool CContentModule::StepOverSection(std::uint16_t& record)
{
    MemHandle handle = nullptr;
    const void* data = m_database->LockRecord(record, &handle);
    if (!data)
        return false;
    const bool longEnough = MemHandleSize(handle) >= kSectionHeaderSize;
    // The sum is unsigned, so record 65535 with count 0 gives 65536 rather than wrapping to 0.
    // Record 5 with count 3 gives 9.
    const std::uint32_t next =
        longEnough ? record + 1u + ReadSectionHeader(static_cast<const std::uint8_t*>(data)).count : 0;
    m_database->UnlockRecord(record, handle);
    // Equality passes: the section then ends the database.
    if (!longEnough || next > m_database->GetRecordCount())
        return false;
    record = static_cast<std::uint16_t>(next);
    return true;
}

bool ReadSectionTag(CPalmDatabase* database, std::uint16_t record, std::uint16_t* tag)
{
    MemHandle handle = nullptr;
    const void* data = database->LockRecord(record, &handle);
    if (!data)
        return false;
    const bool longEnough = MemHandleSize(handle) >= kSectionHeaderSize;
    if (longEnough)
        *tag = ReadBigEndian16(static_cast<const std::uint8_t*>(data) + 4);
    database->UnlockRecord(record, handle);
    return longEnough;
}
