// The Bible's structure from the BV_I and BV_B resources: verse indexes split into book,
// chapter and verse and built back, per-translation chapter boundaries, and the walk through
// the books and verses in the order one text shows them.
#pragma once

#include <array>

#include "PAL/system/PalTypes.h"
#include "content/references/BookTableView.h"

// A u16 number over every verse of the 85 books in three sections; 0xFFFF names no verse.
using VerseIndex = u16;

constexpr u16 kNoVerse = 0xFFFF;
constexpr u16 kNoBook = 0xFFFF;
constexpr u16 kBookCount = 85;
constexpr u16 kSectionCount = 3;
constexpr u16 kVerseCount = 38043;

// Translation code whose chapter boundaries differ from the tables.
constexpr u32 kCjbTranslation = 0x434A4262;  // 'CJBb'

struct SectionPosition {
    u16 section;
    u16 verseInSection;
};

class Versification {
public:
    Versification();
    ~Versification();
    Versification(const Versification&) = delete;
    Versification& operator=(const Versification&) = delete;

    // False when a resource was missing or of the wrong size; every operation then reports
    // no book and no verse.
    bool IsLoaded() const { return m_loaded; }

    u32 TranslationCode() const { return m_translationCode; }
    void SetTranslationCode(u32 code) { m_translationCode = code; }

    ::VerseIndex VerseIndex(u16 book, u16 chapter, u16 verse) const;
    // Returns the verse count of the chapter; the parts are 0xFFFF (and the count 0) for an
    // index beyond the last book.
    u16 SplitVerseIndex(::VerseIndex verse, u16* book, u16* chapter, u16* verseInChapter) const;
    u16 BookOfVerse(::VerseIndex verse) const;
    u16 ChapterOfVerse(::VerseIndex verse) const;
    u16 VerseInChapter(::VerseIndex verse) const;
    u8 VersesInChapter(u16 book, u16 chapter) const;
    u16 ChaptersInBook(u16 book) const;
    u16 VersesInBook(u16 book) const;
    u16 GlobalChapterIndex(u16 book, u16 chapter) const;
    u16 VersesInGlobalChapter(u16 globalChapter) const;
    SectionPosition SectionOfVerse(::VerseIndex verse) const;
    u16 SectionIndexOfVerse(::VerseIndex verse) const;
    u16 SectionOfBook(u16 book) const;
    u16 VersesInSection(u16 section) const;
    u16 BookCount() const { return m_bookCount; }

    // Book order of a text, from its book table (native words, see BookTableView.h).
    u16 FirstBook(BookTable bookTable) const;
    u16 NextBook(BookTable bookTable, u16 book) const;
    u16 PreviousBook(BookTable bookTable, u16 book) const;
    // The books FirstBook and NextBook walk through, in that order, into `books` (room for
    // kBookCount); their count.
    u16 BooksInDisplayOrder(BookTable bookTable, u16* books) const;
    ::VerseIndex FirstVerse(BookTable bookTable) const;
    ::VerseIndex NextVerse(BookTable bookTable, ::VerseIndex verse) const;
    ::VerseIndex PreviousVerse(BookTable bookTable, ::VerseIndex verse) const;
    // Whether the text has the section of this book (books 85 and above have none).
    bool TextHasBookSection(BookTable bookTable, u16 book) const;

private:
    bool Load();
    // The verse index where the book starts, with the total after the last book.
    u16 BookStart(u16 book) const { return m_bookStarts[book]; }


    u32 m_translationCode = 0;
    u32 m_chapterVersesHandle = 0;
    const u8* m_chapterVerses = nullptr;
    u32 m_bookVersesHandle = 0;
    u16* m_bookVerses = nullptr;
    u16 m_bookCount = 0;
    u32 m_sectionVersesHandle = 0;
    u16* m_sectionVerses = nullptr;
    u32 m_bookChaptersHandle = 0;
    const u8* m_bookChapters = nullptr;
    u32 m_sectionBooksHandle = 0;
    const u8* m_sectionBooks = nullptr;
    // Running totals over the books, so that a verse's book is found by bisection and a
    // book's first verse and chapter are read off: searches ask these for every verse.
    std::array<u16, kBookCount + 1> m_bookStarts{};
    std::array<u16, kBookCount + 1> m_bookFirstChapters{};
    bool m_loaded = false;
};
