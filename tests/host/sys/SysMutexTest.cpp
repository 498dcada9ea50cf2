// The named mutex between two real processes: a second holder sees ERROR_ALREADY_EXISTS
// while the first lives, and not once it has ended, however it ended.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "SysPeerProcess.h"
#include "host/sys/DeviceFolder.h"
#include "host/sys/KernelObjects.h"
#include "host/sys/Process.h"
#include "host/sys/Sync.h"
#include "host/win/WinConstants.h"

namespace {

using sysproc_test::PeerProcess;
using sysproc_test::PrivateRuntimeFolder;

// The program names its mutex after its module path with '/' separators.
constexpr char16_t kName[] = u"/work/main/build/bible";

// Takes one mutex name from two sides and checks what each side is told. The fixture gives each
// test its own runtime folder, so a name starts out unheld. CreateHere takes the name in this
// process, and the peer helper takes it in another and reports "first" or "exists". Reading the
// peer's line before going on puts the two processes in a known order.
class NamedMutexTest : public ::testing::Test {
protected:
    // Creates the mutex here; true when another holder had it.
    static bool CreateHere(HANDLE* handle)
    {
        *handle = CreateMutexW(nullptr, FALSE, kName);
        EXPECT_TRUE(*handle);
        // A name already held still yields a valid handle, so only the last error tells the two
        // cases apart. It has to be read before another call can change it.
        return GetLastError() == ERROR_ALREADY_EXISTS;
    }

    PrivateRuntimeFolder m_folder;
};

TEST_F(NamedMutexTest, ExistsWhileTheFirstProcessLivesAndNotAfterItEnds)
{
    PeerProcess first({"mutex", "/work/main/build/bible"});
    ASSERT_EQ(first.ReadLine(), "first");

    HANDLE second;
    EXPECT_TRUE(CreateHere(&second));
    // Closed before the peer ends, since this handle alone would keep the name held and the last
    // check would see it as existing.
    EXPECT_TRUE(CloseHandle(second));

    // The helper ends without closing its mutex handle, so it is the end of the process that frees
    // the name.
    EXPECT_EQ(first.Finish(), 0);
    HANDLE after;
    EXPECT_FALSE(CreateHere(&after));
    EXPECT_TRUE(CloseHandle(after));
}

TEST_F(NamedMutexTest, AKilledHolderLetsTheNameGo)
{
    PeerProcess first({"mutex", "/work/main/build/bible"});
    ASSERT_EQ(first.ReadLine(), "first");
    // Kill also waits for the process, so it is gone before the name is tried again.
    first.Kill();
    HANDLE handle;
    EXPECT_FALSE(CreateHere(&handle));
    CloseHandle(handle);
}

TEST_F(NamedMutexTest, EveryHandleOfTheNameKeepsItHeld)
{
    HANDLE a, b;
    EXPECT_FALSE(CreateHere(&a));
    EXPECT_TRUE(CreateHere(&b));  // the same process counts too
    CloseHandle(a);
    {
        PeerProcess other({"mutex", "/work/main/build/bible"});
        EXPECT_EQ(other.ReadLine(), "exists") << "the second handle still holds the name";
    }
    // The inner peer was killed and reaped at the end of its block, so b is the last holder left.
    CloseHandle(b);
    PeerProcess other({"mutex", "/work/main/build/bible"});
    EXPECT_EQ(other.ReadLine(), "first");
}

TEST_F(NamedMutexTest, NamesAreCaseSensitiveAndIndependent)
{
    HANDLE a = CreateMutexW(nullptr, FALSE, u"Lumera");
    ASSERT_TRUE(a);
    HANDLE b = CreateMutexW(nullptr, FALSE, u"LUMERA");
    ASSERT_TRUE(b);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE unnamed = CreateMutexW(nullptr, FALSE, nullptr);
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    for (HANDLE h : {a, b, unnamed})
        EXPECT_TRUE(CloseHandle(h));
}

TEST_F(NamedMutexTest, NoNameFormsAPath)
{
    const char16_t* names[] = {u"../../escape", u"/etc/passwd", u"a/b\\c", u"..", u"x\nmutex-gate"};
    std::vector<HANDLE> handles;
    for (const char16_t* name : names) {
        HANDLE h = CreateMutexW(nullptr, FALSE, name);
        ASSERT_TRUE(h) << host::sys::ToUtf8(name);
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << host::sys::ToUtf8(name);
        handles.push_back(h);
    }
    // Only hashed lock files and the gate, all inside the private folder.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.HostFolder())) {
        // "mutex-" is 6 characters and the hash 32, so a lock file's name has 38.
        std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "mutex-gate" || (name.starts_with("mutex-") && name.size() == 6 + 32)) << name;
        ++files;
    }
    // Five different names give five lock files, and the gate makes six. The name that ends in
    // "mutex-gate" must not land on the gate's own file.
    EXPECT_EQ(files, std::size(names) + 1);
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Base()))
        EXPECT_EQ(entry.path().filename(), "bible-host");
    for (HANDLE h : handles)
        CloseHandle(h);
}

}  // namespace
