// Serving a module's style sheets by sheet id and variant.
#include "content/modules/ModuleStyleProvider.h"

#include <algorithm>
#include <new>

#include "PAL/data/BigEndian.h"
#include "content/databases/PalmDatabase.h"
#include "content/modules/StyleSheetSection.h"
#include "content/styles/BuiltinStyleProvider.h"

// Scans the section's records for a sheet id and variant and wraps the first match in a sheet
// object that reads straight from the record. The record's lock passes from GetSheet to the sheet,
// and Release gives it back. Records that don't match are unlocked before the scan moves on.
CStyleSheet* CModuleStyleProvider::GetSheet(u16 sheetId, u16 variant)
{
    CPalmDatabase* database = m_section->Database();
    if (!database || !m_section->IsPresent())
        return nullptr;
    const u16 first = m_section->FirstDataRecord();
    for (u32 i = 0; i < m_section->SheetCount(); ++i) {
        const u16 record = static_cast<u16>(first + i);
        MemHandle handle = nullptr;
        const auto* data = static_cast<const u8*>(database->LockRecord(record, &handle));
        if (!data)
            continue;
        const u32 size = MemHandleSize(handle);
        // A record too short for its own header is no sheet.
        if (size >= kModuleSheetHeaderSize && ReadBigEndian16(data + 2) == sheetId &&
            ReadBigEndian16(data) == variant) {
            // The size test above keeps this subtraction from wrapping. If the header states 10
            // styles but only 7 fit whole, the sheet reports 7.
            const u32 whole = (size - kModuleSheetHeaderSize) / kTextStyleSize;
            const u16 count = static_cast<u16>(std::min<u32>(ReadBigEndian16(data + 36), whole));
            CStyleSheet* sheet = new (std::nothrow) CModuleStyleSheet(this, database, handle, record, data, count);
            // With no sheet to own the lock, it has to be dropped here.
            if (!sheet)
                database->UnlockRecord(record, handle);
            return sheet;
        }
        database->UnlockRecord(record, handle);
    }
    return nullptr;
}

// The pointer from GetStyles points into the locked record, so it must not be used after this
// call.
void CModuleStyleSheet::Release()
{
    m_database->UnlockRecord(m_record, m_handle);
    delete this;
}

const u8* CModuleStyleSheet::GetStyles() { return m_data + kModuleSheetHeaderSize; }
