// The layer's diagnostic trace: PalTrace formats a message, sends it to the debugger output
// and appends it as a time-stamped line to "<program>_log.txt" in the device's root folder,
// which is made on the first trace of a run.
#pragma once

#include <cstdint>

#include "host/sys/Sync.h"
#include "host/win/WinTypes.h"

// Formats into 512 bytes (a longer text ends in "...") and writes it as one log line.
void PalTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

class CLogger {
public:
    // The logger, built on the first call and (re)opened whenever it is not open.
    static CLogger* Instance();
    // At program exit: writes "Log finished" and closes the file, when the logger was built.
    static void Close();

    virtual ~CLogger();

    // Format one message (at most 1024 characters) and write it as one line, while the log
    // is open; a message that does not fit is dropped.
    void Printf(const char16_t* format, ...);
    void PrintfNarrow(const char* format, ...) __attribute__((format(printf, 2, 3)));

    bool IsOpen() const { return m_open != 0; }

private:
    CLogger();
    void Open();
    void CloseFile();
    void WriteLine(const char16_t* message);

    HANDLE m_file;
    CRITICAL_SECTION m_lock;
    std::uint32_t m_open = 0;
    DWORD m_indentSlot;
    std::int64_t m_frequency = 0;
    std::int64_t m_startCounter = 0;
};
