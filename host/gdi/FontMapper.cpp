#include "host/gdi/FontMapper.h"

#include <algorithm>
#include <array>
#include <unistd.h>

#include "host/gdi/FontLibrary.h"

namespace host::gdi {
namespace {

enum class Family { Sans, Serif, Fixed };

// Faces the code asks for, and the family that stands in for each. A face missing here
// (and not added at run time) gets the fixed face.
constexpr struct {
    std::u16string_view face;  // lower case
    Family family;
} kFaceTable[] = {
    {u"", Family::Sans},  // no face named: the default face
    {u"zeltah", Family::Sans},
    {u"tahoma", Family::Sans},
    {u"microsoft sans serif", Family::Sans},
    {u"zelmss", Family::Sans},
    {u"ms sans serif", Family::Sans},
    {u"arial", Family::Sans},
    {u"helvetica", Family::Sans},
    {u"verdana", Family::Sans},
    {u"system", Family::Sans},
    {u"dejavu sans", Family::Sans},
    {u"times new roman", Family::Serif},
    {u"times", Family::Serif},
    {u"georgia", Family::Serif},
    {u"dejavu serif", Family::Serif},
    {u"courier new", Family::Fixed},
    {u"courier", Family::Fixed},
    {u"dejavu sans mono", Family::Fixed},
};

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

// The files of each family, indexed by bold * 2 + italic.
constexpr std::array<const char*, 4> kFamilyFiles[] = {
    {"DejaVuSans.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-BoldOblique.ttf"},
    {"DejaVuSerif.ttf", "DejaVuSerif-Italic.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-BoldItalic.ttf"},
    {"DejaVuSansMono.ttf", "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-BoldOblique.ttf"},
};

std::u16string Lower(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return out;
}

bool Exists(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

// The system file of a family closest to the style asked for: the exact style, then the
// same weight upright, then the family's regular face.
FontFile SystemFile(Family family, bool bold, bool italic)
{
    const auto& files = kFamilyFiles[static_cast<int>(family)];
    const int wanted[] = {bold * 2 + italic, bold * 2, 0};
    for (int index : wanted) {
        std::string path = std::string(kFontFolder) + files[static_cast<std::size_t>(index)];
        if (Exists(path))
            return FontFile{path, (index & 2) != 0, (index & 1) != 0};
    }
    return FontFile{};
}

}  // namespace

FontMapper& FontMapper::Instance()
{
    static FontMapper mapper;
    return mapper;
}

FontFile FontMapper::Map(const FontRequest& request) const
{
    const std::u16string face = Lower(request.face);
    // Added files: the best style match of the family, latest added first among equals.
    const CustomFile* best = nullptr;
    int bestScore = -1;
    for (auto it = m_custom.rbegin(); it != m_custom.rend(); ++it) {
        if (it->family != face)
            continue;
        const int score = (it->bold == request.bold ? 2 : 0) + (it->italic == request.italic ? 1 : 0);
        if (score > bestScore) {
            best = &*it;
            bestScore = score;
        }
    }
    if (best)
        return FontFile{best->path, best->bold, best->italic};
    Family family = Family::Fixed;
    for (const auto& entry : kFaceTable)
        if (entry.face == face)
            family = entry.family;
    FontFile file = SystemFile(family, request.bold, request.italic);
    if (file.path.empty() && family != Family::Fixed)
        file = SystemFile(Family::Fixed, request.bold, request.italic);
    return file;
}

int FontMapper::Add(const std::string& path)
{
    FT_Library library = FreeTypeLibrary();
    FT_Face face = nullptr;
    if (!library || FT_New_Face(library, path.c_str(), 0, &face) != 0)
        return 0;
    CustomFile file;
    file.path = path;
    const bool scalable = FT_IS_SCALABLE(face);
    if (face->family_name)
        for (const char* p = face->family_name; *p; ++p)
            file.family += static_cast<char16_t>(static_cast<unsigned char>(*p));
    file.family = Lower(file.family);
    file.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    file.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    FT_Done_Face(face);
    if (!scalable || file.family.empty())
        return 0;
    m_custom.push_back(std::move(file));
    ++m_generation;
    return 1;
}

bool FontMapper::Remove(const std::string& path)
{
    // One removal undoes one addition of the file, as the platform counts them.
    auto it = std::find_if(m_custom.rbegin(), m_custom.rend(), [&](const CustomFile& f) { return f.path == path; });
    if (it == m_custom.rend())
        return false;
    m_custom.erase(std::next(it).base());
    ++m_generation;
    return true;
}

}  // namespace host::gdi
