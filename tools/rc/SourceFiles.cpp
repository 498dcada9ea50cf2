// Input files from disk and paths relative to the file that names them.
#include "tools/rc/SourceFiles.h"

#include <fstream>
#include <iterator>

namespace rc {

bool ReadFileFromDisk(const std::string& path, std::string* bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string ResolveBeside(const std::string& includingFile, const std::string& named)
{
    if (!named.empty() && named[0] == '/')
        return named;
    std::size_t slash = includingFile.rfind('/');
    return slash == std::string::npos ? named : includingFile.substr(0, slash + 1) + named;
}

}  // namespace rc
