// Which font file serves a requested face: font files added at run time first, then the
// DejaVu faces of the system; a face nothing serves gets the fixed face.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host::gdi {

struct FontRequest {
    std::u16string_view face;
    bool bold = false;
    bool italic = false;
};

struct FontFile {
    std::string path;  // empty when no font file at all is at hand
    bool bold = false;    // what the file itself provides
    bool italic = false;
};

class FontMapper {
public:
    static FontMapper& Instance();

    FontFile Map(const FontRequest& request) const;

    // A font file added by path; its face name is the file's family name. Answers the
    // number of faces added (0 for a file that is not a usable font).
    int Add(const std::string& path);
    bool Remove(const std::string& path);

    // Changes whenever the set of added files changes, so that cached mappings can tell.
    unsigned Generation() const { return m_generation; }

private:
    FontMapper() = default;

    struct CustomFile {
        std::string path;
        std::u16string family;  // folded to lower case
        bool bold;
        bool italic;
    };
    std::vector<CustomFile> m_custom;
    unsigned m_generation = 1;
};

}  // namespace host::gdi
