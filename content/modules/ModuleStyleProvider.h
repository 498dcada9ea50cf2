// The style provider of a module's style section, and the sheets it hands out: each keeps
// its record locked until it is released.
#pragma once

#include <cstdint>

#include "PAL/data/DataMgr.h"
#include "content/styles/StyleProvider.h"

class CPalmDatabase;
class StyleSheetSection;

class CModuleStyleProvider final : public CStyleProvider {
public:
    explicit CModuleStyleProvider(StyleSheetSection* section) : m_section(section) {}
    ~CModuleStyleProvider() = default;

    // A new sheet object for the first record of that sheet id and variant; null when none.
    CStyleSheet* GetSheet(u16 sheetId, u16 variant) override;

private:
    StyleSheetSection* m_section;
};

class CModuleStyleSheet final : public CStyleSheet {
public:
    CModuleStyleSheet(CModuleStyleProvider* provider, CPalmDatabase* database, MemHandle handle, u16 record,
                      const u8* data, u16 count)
        : m_provider(provider), m_database(database), m_handle(handle), m_record(record), m_data(data),
          m_count(count)
    {
    }

    CStyleProvider* GetOwner() override { return m_provider; }
    // Unlocks the record and destroys the object.
    void Release() override;
    const u8* GetStyles() override;
    // The stored count, cut to the styles the record holds whole.
    u16 StyleCount() override { return m_count; }

private:
    ~CModuleStyleSheet() = default;

    CModuleStyleProvider* m_provider;
    CPalmDatabase* m_database;
    MemHandle m_handle;
    u16 m_record;
    const u8* m_data;
    u16 m_count;
};
