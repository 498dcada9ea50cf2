// The diagnostic log file and its line formats.
#include "PAL/log/Logger.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "PAL/log/WideFormat.h"
#include "host/sys/KernelObjects.h"
#include "host/sys/Process.h"
#include "host/sys/WinBaseFiles.h"
#include "host/sys/WinBaseTime.h"

namespace {

// Writes a text log that each successful open starts afresh, with one stamped line for each
// message. PalTrace sends its text to the debugger and then to the logger; Printf and PrintfNarrow
// format into fixed buffers and pass the result to WriteLine, which adds time, thread and indent.
// One critical section guards the file and m_open, and methods that hold it call others that enter
// it again, which Windows allows on the same thread. The indent depth is kept per thread in a TLS
// slot.
constexpr std::size_t kTraceBytes = 512;
constexpr std::size_t kMessageChars = 1024;
constexpr std::size_t kStampChars = 400;
constexpr std::size_t kMaxIndent = 100;

CLogger* g_logger = nullptr;

// The log's device path: the module file's name with its extension replaced by
// "_log.txt", in the root folder ("\work\build\bible" logs to "\bible_log.txt").
std::u16string LogPath() {
    WCHAR module[MAX_PATH] = {};
    GetModuleFileNameW(HMODULE(), module, MAX_PATH);
    std::u16string name(module);
    std::size_t slash = name.find_last_of(u"\\/");
    // The folder is removed before the last dot is sought, so that a dot in a folder name is not
    // taken for the start of an extension.
    if (slash != std::u16string::npos) name.erase(0, slash + 1);
    std::size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos) name.erase(dot);
    if (name.empty()) name = u"program";
    return u"\\" + name + u"_log.txt";
}

// The file is 8-bit text: characters beyond Latin-1 are written as '?'.
std::string ToLogText(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) out += c < 0x100 ? static_cast<char>(c) : '?';
    return out;
}

std::int64_t PerformanceCounter() {
    LARGE_INTEGER value{};
    QueryPerformanceCounter(&value);
    return value.QuadPart;
}

}  // namespace

CLogger::CLogger() : m_indentSlot(TlsAlloc()) {
    InitializeCriticalSection(&m_lock);
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    m_frequency = frequency.QuadPart;
    m_startCounter = PerformanceCounter();
}

CLogger::~CLogger() {
    // Closing comes first because its final line still needs the lock and the TLS slot.
    CloseFile();
    DeleteCriticalSection(&m_lock);
    TlsFree(m_indentSlot);
}

CLogger* CLogger::Instance() {
    // Built on the first call. g_logger lets Close reach the logger without creating one just to
    // close it.
    static CLogger logger;
    g_logger = &logger;
    if (!logger.IsOpen()) logger.Open();
    return &logger;
}

void CLogger::Close() {
    if (g_logger) g_logger->CloseFile();
}

void CLogger::Open() {
    TlsSetValue(m_indentSlot, nullptr);
    std::u16string path = LogPath();
    EnterCriticalSection(&m_lock);
    // If the old file cannot be deleted, OPEN_ALWAYS opens it as it is, and the seek to the end
    // appends to it instead of overwriting.
    DeleteFileW(path.c_str());
    m_file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, HANDLE());
    if (m_file != INVALID_HANDLE_VALUE) {
        SetFilePointer(m_file, 0, nullptr, FILE_END);
        // Set before the header lines, since Printf drops its message while the log is not open.
        m_open = 1;
        SYSTEMTIME now;
        GetLocalTime(&now);
        WCHAR module[MAX_PATH] = {};
        GetModuleFileNameW(HMODULE(), module, MAX_PATH);
        Printf(u"=============================================");
        Printf(u"Log is started on %02u.%02u.%04u, at %02u:%02u:%02u:%03u, executable: %s (ProcID: 0x%08x), compile "
               u"time : %hs %hs",
               now.wDay, now.wMonth, now.wYear, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds, module,
               GetCurrentProcessId(), __DATE__, __TIME__);
    }
    LeaveCriticalSection(&m_lock);
}

void CLogger::CloseFile() {
    EnterCriticalSection(&m_lock);
    if (m_open) {
        // Must come before m_open is cleared, or WriteLine would skip it.
        WriteLine(u"Log finished");
        CloseHandle(m_file);
        m_open = 0;
    }
    LeaveCriticalSection(&m_lock);
}

void CLogger::Printf(const char16_t* format, ...) {
    if (!m_open) return;
    char16_t message[kMessageChars + 1];
    va_list args;
    va_start(args, format);
    bool fits = FormatWide(message, sizeof message / sizeof message[0], format, args);
    va_end(args);
    // A message for which FormatWide returns false is dropped whole.
    if (fits) WriteLine(message);
}

void CLogger::PrintfNarrow(const char* format, ...) {
    if (!m_open) return;
    char narrow[kMessageChars + 1];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(narrow, sizeof narrow, format, args);
    va_end(args);
    // vsnprintf returns the full length even when it cuts the text, so 1024 characters pass and
    // 1025 are dropped.
    if (length < 0 || static_cast<std::size_t>(length) > kMessageChars) return;
    std::u16string wide;
    // Where char is signed, byte 0xE9 would widen to 0xFFE9 and reach the file as '?'; through
    // unsigned char it stays 0x00E9.
    for (const char* c = narrow; *c; ++c) wide += static_cast<unsigned char>(*c);
    WriteLine(wide.c_str());
}

void CLogger::WriteLine(const char16_t* message) {
    EnterCriticalSection(&m_lock);
    // Checked again under the lock, as another thread may have closed the file since the caller
    // looked.
    if (m_open) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        char stamp[kStampChars + 1];
        std::snprintf(stamp, sizeof stamp, "%02u:%02u:%02u(%" PRId64 ")", now.wHour, now.wMinute, now.wSecond,
                      PerformanceCounter());
        // The slot holds the depth itself as a pointer value, so an unset slot means no indent. At
        // most 100 spaces are written.
        auto depth = reinterpret_cast<std::uintptr_t>(TlsGetValue(m_indentSlot));
        std::string indent(depth < kMaxIndent ? depth : kMaxIndent, ' ');
        std::string line = std::string(stamp) + ",thr 0x";
        char thread[16];
        std::snprintf(thread, sizeof thread, "%08X", static_cast<unsigned>(GetCurrentThreadId()));
        line += thread;
        line += " : " + indent + ToLogText(message) + "\r\n";
        // The file is shared for writing, so its end may have moved since the last line.
        SetFilePointer(m_file, 0, nullptr, FILE_END);
        DWORD written = 0;
        WriteFile(m_file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        if (written < line.size()) FlushFileBuffers(m_file);
    }
    LeaveCriticalSection(&m_lock);
}

void PalTrace(const char* format, ...) {
    char text[kTraceBytes];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (length < 0) return;
    // The three dots and the NUL fill bytes 508 to 511, the end of the 512-byte buffer, and mark
    // the text as cut.
    if (static_cast<std::size_t>(length) >= sizeof text) std::memcpy(text + 508, "...", 4);
    std::u16string wide;
    for (const char* c = text; *c; ++c) wide += static_cast<unsigned char>(*c);
    OutputDebugStringW(wide.c_str());
    // Passed as an argument and not as the format, so a percent sign in the traced text is not
    // interpreted a second time.
    CLogger::Instance()->Printf(u"%s", wide.c_str());
}
