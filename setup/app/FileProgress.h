// The two bars of the scan and copy pages: the current file's and the overall share, kept in
// 64-bit byte counts, with the stop flag their work's progress callback reads.
#pragma once

#include <cstdint>

#include "host/classlib/CWnd.h"

class FileProgress {
public:
    FileProgress(int currentBar, int overallBar) : m_currentBar(currentBar), m_overallBar(overallBar) {}

    bool cancelRequested = false;

    // Both bars' ranges 0..100, once the page's window is there.
    void Init(const CWnd& page) const;
    void Start(std::uint64_t totalSize);
    // A file of `size` bytes begins: its bar at 0.
    void BeginFile(const CWnd& page, std::uint64_t size);
    // The file is done: its bar full, the overall bar on by its size (a total of 0 leaves it).
    void EndFile(const CWnd& page);
    void Reset(const CWnd& page) const;
    // The callback of the page's work, `context` the page: 0 once a stop is asked for.
    int Report(const CWnd& page, int percent) const;

private:
    int m_currentBar;
    int m_overallBar;
    std::uint64_t m_totalSize = 0;
    std::uint64_t m_doneSize = 0;
    std::uint64_t m_currentSize = 0;
};
