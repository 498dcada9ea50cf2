// What the command toolbar needs of the reader application beyond the context whose
// preferences, main Bible, catalogue and references database decide and name what it shows:
// the reading state, the commentary, the tap mode, and which marks the text carries. The
// application implements it.
#pragma once

#include "PAL/system/PalTypes.h"
#include "study/ReaderContext.h"

class CommentaryManager;

class CCommandBarHost : public virtual CReaderContext {
public:
    virtual u32 ReadingState() const = 0;
    virtual CommentaryManager* GetCommentaryManager() = 0;
    virtual u32 GetTapMode() const = 0;
    virtual bool HasFootnotes() const = 0;
    virtual bool HasStrongsNumbers() const = 0;
    virtual bool HasCrossReferences() const = 0;

protected:
    ~CCommandBarHost() = default;
};
