// The commentary group of the selection and its parts, and the entries they hold by book,
// chapter and verse.
#pragma once

#include "content/databases/DatabaseListEntry.h"
#include "study/modules/ModuleManagerBase.h"

class CCommentaryModule;

enum CommentaryLevel : u16 {
    kCommentaryBook = 0,
    kCommentaryChapter = 1,
    kCommentaryVerse = 3,
};

class CommentaryManager : public ModuleManagerBase {
public:
    CommentaryManager() = default;
    ~CommentaryManager() { Close(true); }

    // Opens every installed part of the group whose head has that id; true when one part is
    // open or nothing was asked for.
    bool Open(u32 groupId);
    void Close(bool clearStatus);
    bool IsOpen() const { return m_parts.Count() > 0; }
    u32 GroupId() const { return Selection(); }
    u32 PartCount() const { return m_parts.Count(); }
    const CCommentaryModule* PartModule(u32 part) const { return part < m_parts.Count() ? m_parts[part] : nullptr; }

    // Whether an open part has an entry for the key; they ask only the indexes each part
    // loaded at its open.
    bool HasBookEntry(u16 book) const { return PartWithEntry(kCommentaryBook, book, nullptr) >= 0; }
    bool HasChapterEntry(u16 chapterIndex) const { return PartWithEntry(kCommentaryChapter, chapterIndex, nullptr) >= 0; }
    bool HasVerseEntry(u16 verse) const { return PartWithEntry(kCommentaryVerse, verse, nullptr) >= 0; }

    // The first part with an entry for the key, opened for reading its text: the module to
    // read and the entry number; null when no part has one or its text does not open.
    CCommentaryModule* FindBookEntry(u16 book, u16* entry) { return FindEntry(kCommentaryBook, book, entry); }
    CCommentaryModule* FindChapterEntry(u16 chapterIndex, u16* entry)
    {
        return FindEntry(kCommentaryChapter, chapterIndex, entry);
    }
    CCommentaryModule* FindVerseEntry(u16 verse, u16* entry) { return FindEntry(kCommentaryVerse, verse, entry); }
    CCommentaryModule* FindEntry(u16 level, u16 key, u16* entry);

    // Makes part `part` the one whose text is read, giving back the previous one.
    void OpenPartText(u32 part);
    // The module of the part whose text was opened last; null when none is.
    CCommentaryModule* TextModule() const { return m_textModule; }
    // How many articles are chained at that place in the part opened last; 0 without one.
    u16 CountEntries(u16 level, u16 key) const;

private:
    // The index of the first part with an entry for the key (its entry number in *entry),
    // or -1.
    int PartWithEntry(u16 level, u16 key, u16* entry) const;
    void ReleaseText();

    GrowArray<CCommentaryModule*> m_parts{10};  // owned, each with its own entry index
    CCommentaryModule* m_textModule = nullptr;  // one reference from the open-database cache
    GrowArray<DatabaseListEntry> m_entries{10};  // parallel to m_parts
};

// The entry number of a key of a level in an entry index (0xFFFF: none, or not a level).
class CEntryIndexSection;
u16 CommentaryEntryOfKey(const CEntryIndexSection& index, u16 level, u16 key);
