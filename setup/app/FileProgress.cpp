/*
 * Shows how far a run over many files has got, with a label, a bar for the current file and a bar
 * for the whole. Init comes first, then Start with the total size, and for each file BeginFile,
 * Report as the work calls back, and EndFile. Finished bytes gather in m_doneSize; Report adds the
 * current file's share only for display.
 */
#include "setup/app/FileProgress.h"

#include "host/sys/DeviceFolder.h"
#include "host/win/CommonControls.h"
#include "setup/app/PageControls.h"
#include "setup/catalogue/WorkPump.h"

void FileProgress::Bar::Show(int percent)
{
    // A bar already there is left: most files move the overall bar by less than a step.
    if (percent == shown)
        return;
    ::SendMessageW(window, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
    shown = percent;
}

void FileProgress::Init(const CWnd& page)
{
    m_label = page.GetDlgItem(m_labelId);
    m_currentBar = {page.GetDlgItem(m_currentBarId)};
    m_overallBar = {page.GetDlgItem(m_overallBarId)};
    for (const Bar& bar : {m_currentBar, m_overallBar})
        ::SendMessageW(bar.window, PBM_SETRANGE32, 0, 100);
}

void FileProgress::Start(std::uint64_t totalSize)
{
    m_totalSize = totalSize;
    m_doneSize = 0;
    m_currentSize = 0;
    // The page may have set a bar itself since the last run.
    m_currentBar.shown = m_overallBar.shown = kUnknown;
}

void FileProgress::BeginFile(std::string_view name, std::uint64_t size)
{
    m_labelText.clear();
    host::sys::AppendFromUtf8(m_labelText, name);
    ::SetWindowTextW(m_label, m_labelText.c_str());
    m_currentSize = size;
    m_currentBar.Show(0);
}

void FileProgress::EndFile()
{
    m_currentBar.Show(100);
    if (m_totalSize != 0) {
        m_doneSize += m_currentSize;
        m_overallBar.Show(PercentOf(m_doneSize, m_totalSize));
    }
}

void FileProgress::Reset()
{
    // Forgetting the last positions makes both calls below reach the controls, even where 0 was
    // the last position set.
    m_currentBar.shown = m_overallBar.shown = kUnknown;
    m_currentBar.Show(0);
    m_overallBar.Show(0);
}

int FileProgress::Report(int percent)
{
    if (cancelRequested)
        return 0;
    m_currentBar.Show(percent);
    // Halfway through 200 bytes, after 100 of 400, the overall bar stands at 50.
    if (m_totalSize != 0)
        m_overallBar.Show(OverallPercent(percent, m_currentSize, m_doneSize, m_totalSize));
    return 1;
}
