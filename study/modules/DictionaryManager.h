// The reference dictionaries of the selection (a mask over the catalogue's dictionary
// table), in the order opened, and the lookups the article popup asks of them.
#pragma once

#include "study/modules/ModuleManagerBase.h"

class CDictionaryModule;

class DictionaryManager : public ModuleManagerBase {
public:
    DictionaryManager() = default;
    ~DictionaryManager() { Close(true); }

    // Opens descriptor i of the table for each set bit i; true when one is open or nothing
    // was asked for.
    bool Open(u32 mask);
    void Close(bool clearStatus);
    bool IsOpen() const { return m_modules.Count() > 0; }
    u32 Mask() const { return Selection(); }
    u32 Count() const { return m_modules.Count(); }
    // Null past the open ones.
    CDictionaryModule* Dictionary(u32 index) const { return index < m_modules.Count() ? m_modules[index] : nullptr; }
    // The index of the first open dictionary whose type code (a part's second type) is the
    // id; 0xFFFF when none.
    u16 IndexOfDatabase(u32 databaseId) const;
    CDictionaryModule* FindByDatabase(u32 databaseId) const { return Dictionary(IndexOfDatabase(databaseId)); }

private:
    GrowArray<CDictionaryModule*> m_modules{10};  // one cache reference each
};

// A new size-prefixed headword of the entry (index number in the key's top 8 bits, entry
// number in the low 24), its catalogued prefix removed; *letter is that prefix's first
// character less 'a' (0 without a prefix). Null when the entry cannot be read.
char* GetDictionaryEntryTitle(CDictionaryModule* dictionary, u32 entryKey, u16* letter);
