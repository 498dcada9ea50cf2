// The Strong's lexicon of the selection, by type code. Without an open lexicon the manager
// holds the empty lexicon module, so that every lookup finds nothing.
#pragma once

#include "study/modules/ModuleManagerBase.h"

class CStrongsLexiconModule;

class StrongsLexiconManager : public ModuleManagerBase {
public:
    StrongsLexiconManager();
    ~StrongsLexiconManager() { Close(true); }

    bool Open(u32 type);
    void Close(bool clearStatus);
    bool IsOpen() const;
    u32 Type() const { return Selection(); }
    // The open lexicon, or the empty one; never null.
    CStrongsLexiconModule* Module() const { return m_module; }
    // The style variant of the lexicon's styles (1 when it states none).
    u32 StyleVariant() const { return m_styleVariant; }

    static CStrongsLexiconModule& EmptyModule();

private:
    u32 m_styleVariant = 1;
    CStrongsLexiconModule* m_module;
};
