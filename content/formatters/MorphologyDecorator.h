// The word decorator that colours the words of a Greek text by their grammatical category:
// the hidden morphology codes behind each word are matched against the Greek highlight rules.
#pragma once

#include "PAL/textview/TextDecorator.h"
#include "content/formatters/MorphologyRules.h"
#include "content/formatters/TagMatchTable.h"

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

    // What a word's codes make of its style. `blended`: a later code blended into it, which
    // takes the word's own colours, so the answer holds for that word alone.
    struct WordAnswer {
        HighlightStyle style;
        bool matched = false;
        bool blended = false;
    };

    using Answers = TagMatchTable<WordAnswer, 512, 47>;

private:
    // The word's answer, kept by the bytes of its codes while the rules' stamp stays (a screen
    // shows the same few codes again and again); good until the next call.
    const WordAnswer* AnswerFor(MorphologyRules* rules, const u8* codes, const TextAttributes& io);
    // The answer asked afresh and kept (unless the codes are too long to keep).
    const WordAnswer* Remember(MorphologyRules* rules, u32 stamp, const u8* codes, const u8* end, u32 hash);

    u16 m_priority = 2;
    CVerseFormatter* m_formatter = nullptr;
    u32 m_answersStamp = 0;
    Answers m_answers;
    WordAnswer m_fresh;
};
