// The checks before a stream is opened on an input path.
#include "tools/mkmodule/InputFile.h"

// Classifies the path by its file status, opens the stream in binary mode only if nothing was
// refused, and sends each refusal through one exit that puts the path before the reason.
bool OpenInputFile(const std::filesystem::path& path, std::ifstream* in, std::string* error)
{
    // Given this, the filesystem queries report failure instead of throwing.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    const char* reason = nullptr;
    if (ec || !std::filesystem::exists(status))
        reason = "no such file";
    else if (std::filesystem::is_directory(status))
        reason = "is a folder, not a file";
    else if (!std::filesystem::is_regular_file(status))
        reason = "is not a plain file";
    else if (std::filesystem::file_size(path, ec) == 0 || ec)
        reason = "is empty";
    if (!reason) {
        in->open(path, std::ios::binary);
        if (!*in)
            reason = "cannot be read";
    }
    if (reason) {
        *error = path.string() + ": " + reason;
        return false;
    }
    return true;
}
