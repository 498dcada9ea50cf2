// The key table of the TrueType families.
#include "PAL/drawing/TrueTypeFaces.h"

#include "PAL/drawing/FontByteTables.h"

namespace {

// Ties each of sixteen font keys to a face name, four heights, a character set and an optional
// byte table, and turns a chosen row into a logical-font record. FindTrueTypeFace picks the row by
// key, and FillTrueTypeLogFont combines it with the size and style of a request. Some rows share a
// face name and differ only in character set, table or heights, so the key alone identifies a row.
const TrueTypeFace kFaces[] = {
    {MakeFontKey(0, 1), u"ZELTah", {8, 11, 14, 18}, HEBREW_CHARSET, HebrewTable},
    {MakeFontKey(0, 2), u"ZELTah", {8, 11, 14, 18}, GREEK_CHARSET, GreekTable},
    {MakeFontKey(0, 3), u"ZELTah", {8, 11, 14, 18}, GREEK_CHARSET, PolytonicGreekTable},
    {MakeFontKey(0, 4), u"ZELTah", {8, 11, 14, 18}, RUSSIAN_CHARSET, CyrillicTable},
    {MakeFontKey(0, 5), u"zelphon", {8, 11, 14, 18}, DEFAULT_CHARSET, nullptr},
    {MakeFontKey(0, 6), u"zelsymbol", {8, 11, 14, 18}, DEFAULT_CHARSET, nullptr},
    {MakeFontKey(0, 7), u"zelrhphon", {8, 11, 14, 18}, DEFAULT_CHARSET, nullptr},
    {MakeFontKey(0, 8), u"zelcaldphon", {8, 11, 14, 18}, DEFAULT_CHARSET, nullptr},
    {MakeFontKey(0, 9), u"zelcodgdphon", {8, 11, 14, 18}, DEFAULT_CHARSET, nullptr},
    {MakeFontKey(3, 0), u"zelan", {8, 11, 15, 18}, DEFAULT_CHARSET, LatinTable},
    {MakeFontKey(4, 0), u"zelmss", {8, 11, 14, 18}, DEFAULT_CHARSET, LatinTable},
    {MakeFontKey(6, 0), u"zelgoer", {8, 11, 14, 18}, DEFAULT_CHARSET, LatinTable},
    {MakeFontKey(8, 0), u"zelgoer", {8, 10, 12, 16}, DEFAULT_CHARSET, UpperCaseTable},
    {MakeFontKey(9, 0), u"zelmss", {6, 8, 11, 14}, DEFAULT_CHARSET, UpperCaseTable},
    {MakeFontKey(10, 0), u"zeltnr", {10, 13, 15, 19}, DEFAULT_CHARSET, LatinTable},
    {MakeFontKey(11, 0), u"zeltnr", {8, 10, 12, 16}, DEFAULT_CHARSET, UpperCaseTable},
};

}  // namespace

// The result points into the constant table, so a family may keep a reference to it and nobody
// frees it.
const TrueTypeFace* FindTrueTypeFace(u32 key)
{
    for (const TrueTypeFace& face : kFaces) {
        if (face.key == key)
            return &face;
    }
    return nullptr;
}

void FillTrueTypeLogFont(const TrueTypeFace& face, const FontSpec& spec, LOGFONTW* out)
{
    *out = LOGFONTW();
    bool bold = IsBoldStyle(spec.style);
    // Size index 7 is read as 2, so key MakeFontKey(8, 0) gives height 12.
    out->lfHeight = face.heights[NormalisedSizeIndex(spec.sizeIndex)];
    out->lfWeight = bold ? FW_BOLD : FW_NORMAL;
    out->lfItalic = IsItalicStyle(spec.style) ? 1 : 0;
    out->lfCharSet = bold ? DEFAULT_CHARSET : face.charset;
    // Stops one unit short of the array so that a long name still ends in a zero.
    for (int i = 0; i < LF_FACESIZE - 1 && face.faceName[i]; ++i)
        out->lfFaceName[i] = face.faceName[i];
}
