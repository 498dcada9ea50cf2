// The style provider of the program's own STYS resources: variant 1 of sheets 1 to 10.
#pragma once

#include "content/styles/StyleProvider.h"

constexpr u16 kStyleSheetIdCount = 13;
constexpr u16 kStyleVariantCount = 4;
constexpr u16 kBuiltinStyleVariant = 1;
constexpr u32 kStyleSheetResourceType = 0x53545953;  // 'STYS'
// A STYS resource: char name[32], u16 count (big-endian), then the records.
constexpr u32 kStyleSheetResourceHeaderSize = 34;
constexpr u32 kTextStyleSize = 78;

// One sheet id's resource, loaded on request and kept for the provider's life.
class CStyleSheetHolder : public CStyleSheet {
public:
    CStyleProvider* GetOwner() override { return m_owner; }
    void Release() override {}
    const u8* GetStyles() override { return m_data ? m_data + kStyleSheetResourceHeaderSize : nullptr; }
    u16 StyleCount() override { return m_count; }

    // Loads STYS resource `id`; false when it is missing or shorter than its count says.
    bool Load(CStyleProvider* owner, u16 id);
    void Unload();

private:
    u32 m_resourceHandle = 0;
    const u8* m_data = nullptr;
    u16 m_count = 0;
    CStyleProvider* m_owner = nullptr;
};

class CBuiltinStyleProvider : public CStyleProvider {
public:
    CBuiltinStyleProvider() = default;
    ~CBuiltinStyleProvider();
    CBuiltinStyleProvider(const CBuiltinStyleProvider&) = delete;
    CBuiltinStyleProvider& operator=(const CBuiltinStyleProvider&) = delete;

    // Serves variant 1 only, from the STYS resource of the id.
    CStyleSheet* GetSheet(u16 sheetId, u16 variant) override;

private:
    CStyleSheetHolder m_holders[kStyleSheetIdCount];
};
