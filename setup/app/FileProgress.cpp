#include "setup/app/FileProgress.h"

#include "host/win/CommonControls.h"
#include "setup/app/PageControls.h"
#include "setup/catalogue/WorkPump.h"

void FileProgress::Init(const CWnd& page) const
{
    for (int bar : {m_currentBar, m_overallBar})
        ::SendMessageW(page.GetDlgItem(bar), PBM_SETRANGE32, 0, 100);
}

void FileProgress::Start(std::uint64_t totalSize)
{
    m_totalSize = totalSize;
    m_doneSize = 0;
    m_currentSize = 0;
}

void FileProgress::BeginFile(const CWnd& page, std::uint64_t size)
{
    m_currentSize = size;
    SetBar(page, m_currentBar, 0);
}

void FileProgress::EndFile(const CWnd& page)
{
    SetBar(page, m_currentBar, 100);
    if (m_totalSize != 0) {
        m_doneSize += m_currentSize;
        SetBar(page, m_overallBar, PercentOf(m_doneSize, m_totalSize));
    }
}

void FileProgress::Reset(const CWnd& page) const
{
    SetBar(page, m_currentBar, 0);
    SetBar(page, m_overallBar, 0);
}

int FileProgress::Report(const CWnd& page, int percent) const
{
    if (cancelRequested)
        return 0;
    SetBar(page, m_currentBar, percent);
    if (m_totalSize != 0)
        SetBar(page, m_overallBar, OverallPercent(percent, m_currentSize, m_doneSize, m_totalSize));
    return 1;
}
