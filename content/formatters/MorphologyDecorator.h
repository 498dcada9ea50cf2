// The word decorator that colours the words of a Greek text by their grammatical category:
// the hidden morphology codes behind each word are matched against the Greek highlight rules.
#pragma once

#include "PAL/textview/TextDecorator.h"

class CVerseFormatter;

// Only the first characters of a code count.
constexpr u32 kMorphologyCodeLength = 31;

class CMorphologyDecorator : public CTextDecorator {
public:
    CMorphologyDecorator() = default;
    ~CMorphologyDecorator() = default;
    CMorphologyDecorator(const CMorphologyDecorator&) = delete;
    CMorphologyDecorator& operator=(const CMorphologyDecorator&) = delete;

    void SetPriority(u16 priority) override { m_priority = priority; }
    u16 GetPriority() override { return m_priority; }
    // The codes are read from "$l" behind the word up to the next markup, never past the
    // text's NUL.
    void DecorateWord(const u8* word, u16 pieceOffset, u16 bytesLeft, u16 textPos, TextAttributes* io) override;

    // Set by the owner like the highlight decorator's; not read here.
    void SetFormatter(CVerseFormatter* formatter) { m_formatter = formatter; }

private:
    u16 m_priority = 2;
    CVerseFormatter* m_formatter = nullptr;
};
