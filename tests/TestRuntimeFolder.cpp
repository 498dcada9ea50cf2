// Every test process keeps its host files (instance sockets, named mutexes) in a folder of its
// own, shared only with the processes it starts. With one folder for all, tests running side by
// side take each other for peer instances, and each window listing waits on a busy test's answer.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct PrivateRuntimeFolder {
    std::string folder;

    PrivateRuntimeFolder()
    {
        if (std::getenv("BIBLE_TEST_RUNTIME_OWNED"))
            return;  // a process a test started: it shares its starter's folder
        std::string pattern = (std::filesystem::temp_directory_path() / "bible-test-runtime-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        folder = pattern;
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        setenv("BIBLE_TEST_RUNTIME_OWNED", "1", 1);
    }

    ~PrivateRuntimeFolder()
    {
        if (folder.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

const PrivateRuntimeFolder g_runtimeFolder;

}  // namespace
