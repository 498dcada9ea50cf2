#include "host/gdi/FontCache.h"

#include <map>
#include <tuple>

#include "host/gdi/FontMapper.h"

namespace host::gdi {
namespace {

constexpr int kDefaultCharacterHeight = 12;
constexpr LONG kBoldWeight = 600;

std::u16string FaceNameOf(const LOGFONTW& font)
{
    std::u16string name;
    for (int i = 0; i < LF_FACESIZE && font.lfFaceName[i] != 0; ++i)
        name += font.lfFaceName[i];
    return name;
}

struct FaceKey {
    std::string path;
    int cellHeight;
    int characterHeight;
    bool emboldened;
    bool slanted;
    bool operator<(const FaceKey& o) const
    {
        return std::tie(path, cellHeight, characterHeight, emboldened, slanted) <
               std::tie(o.path, o.cellHeight, o.characterHeight, o.emboldened, o.slanted);
    }
};

class FaceCache {
public:
    FontFace* Find(const LOGFONTW& font)
    {
        const FontMapper& mapper = FontMapper::Instance();
        if (mapper.Generation() != m_generation) {
            // A file came or went: faces of a removed file must not be used again.
            m_requests.clear();
            m_faces.clear();
            m_files.clear();
            m_haveLast = false;
            m_generation = mapper.Generation();
        }
        // Text is measured run by run in one font: the last answer is given again without a key made.
        if (m_haveLast && SameRequest(font, m_lastFont))
            return m_lastFace;
        const bool bold = font.lfWeight >= kBoldWeight;
        const bool italic = font.lfItalic != 0;
        RequestKey request{FaceNameOf(font), font.lfHeight, bold, italic};
        auto known = m_requests.find(request);
        FontFace* face = nullptr;
        if (known != m_requests.end()) {
            face = known->second;
        } else {
            face = Open(request.face, SizeOfLogFont(font), bold, italic);
            m_requests.emplace(std::move(request), face);
        }
        m_lastFont = font;
        m_lastFace = face;
        m_haveLast = true;
        return face;
    }

private:
    struct RequestKey {
        std::u16string face;
        LONG height;
        bool bold;
        bool italic;
        bool operator<(const RequestKey& o) const
        {
            return std::tie(face, height, bold, italic) < std::tie(o.face, o.height, o.bold, o.italic);
        }
    };

    FontFace* Open(std::u16string_view faceName, FaceSize size, bool bold, bool italic)
    {
        const FontFile file = FontMapper::Instance().Map(FontRequest{faceName, bold, italic});
        if (file.path.empty())
            return nullptr;
        FaceKey key{file.path, size.cellHeight, size.characterHeight, bold && !file.bold, italic && !file.italic};
        auto it = m_faces.find(key);
        if (it == m_faces.end())
            it = m_faces.emplace(key, FontFace::Open(FileAt(key.path), size, key.emboldened, key.slanted)).first;
        return it->second.get();
    }

    // The file is parsed once, however many sizes are drawn from it.
    const std::shared_ptr<FaceFile>& FileAt(const std::string& path)
    {
        auto it = m_files.find(path);
        if (it == m_files.end())
            it = m_files.emplace(path, FaceFile::Open(path)).first;
        return it->second;
    }

    // What a request is known by: its face name, height, boldness and slant.
    static bool SameRequest(const LOGFONTW& a, const LOGFONTW& b)
    {
        if (a.lfHeight != b.lfHeight || (a.lfWeight >= kBoldWeight) != (b.lfWeight >= kBoldWeight) ||
            (a.lfItalic != 0) != (b.lfItalic != 0))
            return false;
        for (int i = 0; i < LF_FACESIZE; ++i) {
            if (a.lfFaceName[i] != b.lfFaceName[i])
                return false;
            if (a.lfFaceName[i] == 0)
                return true;
        }
        return true;
    }

    std::map<RequestKey, FontFace*> m_requests;  // what each logical font mapped to
    std::map<std::string, std::shared_ptr<FaceFile>> m_files;  // null where a file cannot be read
    std::map<FaceKey, std::unique_ptr<FontFace>> m_faces;
    unsigned m_generation = 0;
    LOGFONTW m_lastFont{};
    FontFace* m_lastFace = nullptr;
    bool m_haveLast = false;
};

}  // namespace

FaceSize SizeOfLogFont(const LOGFONTW& font)
{
    if (font.lfHeight > 0)
        return FaceSize{font.lfHeight, 0};
    if (font.lfHeight < 0)
        return FaceSize{0, font.lfHeight == INT32_MIN ? INT32_MAX : -font.lfHeight};
    return FaceSize{0, kDefaultCharacterHeight};
}

FontFace* FaceForLogFont(const LOGFONTW& font)
{
    // Kept to the process's end, with the library its faces come from: closing each face and
    // freeing its glyphs as the process ends is work the system does anyway.
    static FaceCache& cache = *new FaceCache;
    return cache.Find(font);
}

}  // namespace host::gdi
