// A Bible text module: the verse text section and the information section, with the
// module's font and style sections stepped over until their readers join it.
#pragma once

#include "content/modules/BibleTextSection.h"
#include "content/modules/ContentModule.h"

class CBibleTextModule : public CContentModule {
public:
    CBibleTextModule() : m_text(this) {}
    ~CBibleTextModule() { Close(); }

    bool Load() override;
    void Clear() override;

    CBibleTextSection& Text() { return m_text; }
    const InfoSection& Info() const { return m_info; }

private:
    CBibleTextSection m_text;
};
