// The commentary group of the selection and its parts, and the entries they hold by book,
// chapter and verse.
#pragma once

#include "study/modules/ModuleManagerBase.h"

enum CommentaryLevel : u16 {
    kCommentaryBook = 0,
    kCommentaryChapter = 1,
    kCommentaryVerse = 3,
};

class CommentaryManager : public ModuleManagerBase {
public:
    u32 GroupId() const { return Selection(); }
    bool HasBookEntry(u16) const { return false; }
    bool HasChapterEntry(u16) const { return false; }
    bool HasVerseEntry(u16) const { return false; }
};
