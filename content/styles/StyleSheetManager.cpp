// Style sheets by id and variant: providers asked in order, variant 1 as the fallback,
// each answer kept in its slot until its provider goes.
#include "content/styles/StyleSheetManager.h"

CStyleSheetManager::CStyleSheetManager() { AddProvider(&m_builtin); }

CStyleSheetManager::~CStyleSheetManager()
{
    while (m_providers.Count() > 0)
        RemoveProvider(m_providers[0]);
}

const u8* CStyleSheetManager::GetStyles(u16 sheetId, u16 variant, u16* count)
{
    if (count)
        *count = 0;
    if (sheetId >= kStyleSheetIdCount || variant >= kStyleVariantCount)
        return nullptr;
    CStyleSheet*& slot = m_slots[sheetId][variant];
    for (u32 i = 0; !slot && i < m_providers.Count(); ++i)
        slot = m_providers[i]->GetSheet(sheetId, variant);
    if (!slot) {
        CStyleSheet*& standard = m_slots[sheetId][kBuiltinStyleVariant];
        if (!standard)
            standard = m_builtin.GetSheet(sheetId, kBuiltinStyleVariant);
        slot = standard;
    }
    if (!slot)
        return nullptr;
    if (count)
        *count = slot->StyleCount();
    return slot->GetStyles();
}

bool CStyleSheetManager::AddProvider(CStyleProvider* provider) { return m_providers.Append(provider); }

void CStyleSheetManager::RemoveProvider(CStyleProvider* provider)
{
    for (auto& row : m_slots) {
        for (CStyleSheet*& slot : row) {
            if (!slot || slot->GetOwner() != provider)
                continue;
            // The same object may stand in several slots (the variant-1 fallback).
            CStyleSheet* sheet = slot;
            for (auto& clearRow : m_slots) {
                for (CStyleSheet*& other : clearRow) {
                    if (other == sheet)
                        other = nullptr;
                }
            }
            sheet->Release();
        }
    }
    for (u32 i = 0; i < m_providers.Count(); ++i) {
        if (m_providers[i] == provider) {
            m_providers.Remove(i);
            return;
        }
    }
}
