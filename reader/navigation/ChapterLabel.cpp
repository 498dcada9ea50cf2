// Chapter labels through the markup's own labelling, which reads its lettering table only
// within its length.
#include "reader/navigation/ChapterLabel.h"

#include "content/references/MarkupNumbers.h"

void FormatChapterLabel(const Versification*, u16 bookTableKind, char* out, u16 book, u16 chapter)
{
    u8* cursor = reinterpret_cast<u8*>(out);
    AppendChapterLabel(bookTableKind, &cursor, book, chapter);
    *cursor = 0;
}
