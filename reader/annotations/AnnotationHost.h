// What the bookmark, category, ribbon and note forms need of the reader application beyond the
// context whose references database, preferences (their current category) and catalogue they
// read: the main Bible's type and a verse's reference text. The application implements it.
#pragma once

#include "PAL/system/PalTypes.h"
#include "study/ReaderContext.h"

class CAnnotationHost : public virtual CReaderContext {
public:
    // The type code of the main Bible's text module, 0 when none is open.
    virtual u32 GetMainBibleType() const = 0;
    // A new size-prefixed text naming the verse; null when no Bible is open or memory runs out.
    virtual char* GetVerseReferenceText(u16 verse) const = 0;

protected:
    ~CAnnotationHost() = default;
};
