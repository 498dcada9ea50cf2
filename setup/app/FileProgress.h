// The file label and two bars of the scan and copy pages: the current file's and the overall
// share, kept in 64-bit byte counts, with the stop flag their work's progress callback reads.
// The controls are found once, when the page's window is made.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/classlib/CWnd.h"

class FileProgress {
public:
    FileProgress(int label, int currentBar, int overallBar)
        : m_labelId(label), m_currentBarId(currentBar), m_overallBarId(overallBar)
    {
    }

    bool cancelRequested = false;

    // Finds the controls and sets both bars' ranges 0..100, once the page's window is there.
    void Init(const CWnd& page);
    void Start(std::uint64_t totalSize);
    // A file of `size` bytes begins: the label names it, its bar at 0.
    void BeginFile(std::string_view name, std::uint64_t size);
    // The file is done: its bar full, the overall bar on by its size (a total of 0 leaves it).
    void EndFile();
    void Reset();
    // The callback of the page's work: 0 once a stop is asked for.
    int Report(int percent);

private:
    static constexpr int kUnknown = -1;
    // A bar and the position last set on it (kUnknown where another may have set one since).
    struct Bar {
        HWND window;
        int shown = kUnknown;
        void Show(int percent);
    };

    int m_labelId;
    int m_currentBarId;
    int m_overallBarId;
    HWND m_label;
    Bar m_currentBar;
    Bar m_overallBar;
    std::u16string m_labelText;  // kept from file to file: a name is widened into it in place
    std::uint64_t m_totalSize = 0;
    std::uint64_t m_doneSize = 0;
    std::uint64_t m_currentSize = 0;
};
