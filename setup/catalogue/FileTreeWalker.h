// The walk of the installer's folder tree for database files: depth first, in pre-order,
// a directory's matching files before its sub-directories, both in name order. Every matching
// entry that is no folder is reported, links, pipes and devices too, so that the caller can
// say why it passes one over; no link is followed, so a link loop cannot trap the walk.
#pragma once

#include <string>

// Called with each matching file's path; false stops the whole walk.
using FoundFileCallback = bool (*)(const std::string& path, void* context);
// Asked of each matching file's path as its folder is listed, before the files are put in
// order; false passes the file over, unreported, so that only the files wanted are sorted.
using WantedFileFilter = bool (*)(const std::string& path, void* context);

class FileTreeWalker {
public:
    // `extension` is matched without regard to case (".pdb" matches "KJV.PDB").
    FileTreeWalker(std::string startDirectory, std::string extension, FoundFileCallback callback, void* context,
                   WantedFileFilter wanted = nullptr);
    // False when the callback stopped it.
    bool Walk();

private:
    bool WalkDirectory(const std::string& directory);

    std::string m_start;
    std::string m_extension;
    FoundFileCallback m_callback;
    void* m_context;
    WantedFileFilter m_wanted;
};
