/*
 * Adds a fixed list of font files to the system's fonts and takes the same ones out again. Both
 * directions go through ForEachCustomFont, which builds the paths anew from the registry folder,
 * so they match only while that value stays the same.
 */
#include "reader/app/CustomFontFiles.h"

#include <string>

#include "host/gdi/WinGdi.h"
#include "reader/app/CommonPaths.h"

namespace {

constexpr const char16_t* kCustomFontFiles[] = {
    u"zel_an.ttf",     u"zel_geor.ttf",   u"zel_mss.ttf",       u"zel_tnr.ttf",
    u"zel_phon.ttf",   u"zel_rhphon.ttf", u"zel_caldphon.ttf",  u"zel_symbol.ttf",
    u"zel_codgdphon.ttf", u"tahoma.ttf",  u"tahomabd.ttf",
};

template <typename FontCall>
void ForEachCustomFont(FontCall call)
{
    char16_t folder[kCommonPathBytes / sizeof(char16_t)];
    u32 bytes = sizeof folder;
    // Without the folder value no call is made.
    if (!ReadCommonValue(u"fontspath", folder, &bytes))
        return;
    for (const char16_t* file : kCustomFontFiles) {
        std::u16string path(folder);
        path += u'\\';
        path += file;
        call(path.c_str());
    }
}

}  // namespace

void InstallCustomFonts() { ForEachCustomFont([](const char16_t* path) { AddFontResourceW(path); }); }

void RemoveCustomFonts() { ForEachCustomFont([](const char16_t* path) { RemoveFontResourceW(path); }); }
