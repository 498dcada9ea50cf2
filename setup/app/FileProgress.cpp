#include "setup/app/FileProgress.h"

#include "host/sys/DeviceFolder.h"
#include "host/win/CommonControls.h"
#include "setup/app/PageControls.h"
#include "setup/catalogue/WorkPump.h"

namespace {

void SetPosition(HWND bar, int percent) { ::SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(percent), 0); }

}  // namespace

void FileProgress::Init(const CWnd& page)
{
    m_label = page.GetDlgItem(m_labelId);
    m_currentBar = page.GetDlgItem(m_currentBarId);
    m_overallBar = page.GetDlgItem(m_overallBarId);
    for (HWND bar : {m_currentBar, m_overallBar})
        ::SendMessageW(bar, PBM_SETRANGE32, 0, 100);
}

void FileProgress::Start(std::uint64_t totalSize)
{
    m_totalSize = totalSize;
    m_doneSize = 0;
    m_currentSize = 0;
}

void FileProgress::BeginFile(std::string_view name, std::uint64_t size)
{
    m_labelText.clear();
    host::sys::AppendFromUtf8(m_labelText, name);
    ::SetWindowTextW(m_label, m_labelText.c_str());
    m_currentSize = size;
    SetPosition(m_currentBar, 0);
}

void FileProgress::EndFile()
{
    SetPosition(m_currentBar, 100);
    if (m_totalSize != 0) {
        m_doneSize += m_currentSize;
        SetPosition(m_overallBar, PercentOf(m_doneSize, m_totalSize));
    }
}

void FileProgress::Reset() const
{
    SetPosition(m_currentBar, 0);
    SetPosition(m_overallBar, 0);
}

int FileProgress::Report(int percent) const
{
    if (cancelRequested)
        return 0;
    SetPosition(m_currentBar, percent);
    if (m_totalSize != 0)
        SetPosition(m_overallBar, OverallPercent(percent, m_currentSize, m_doneSize, m_totalSize));
    return 1;
}
