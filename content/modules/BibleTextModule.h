// A Bible text module: the verse text section and the information section, with the
// module's own fonts and style sheets when it has them.
#pragma once

#include "content/modules/BibleTextSection.h"
#include "content/modules/StyledModule.h"

class CBibleTextModule final : public CStyledModule {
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
