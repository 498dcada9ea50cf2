#include "reader/main/RunReport.h"

#include <cstdio>

#include "PAL/ApplicationLib/LaunchBlock.h"
#include "PAL/system/MemBlock.h"
#include "content/references/LocationRecord.h"
#include "host/sys/DeviceFolder.h"
#include "reader/app/BiblePosition.h"
#include "reader/app/ReaderApp.h"

namespace {

void ReportLine(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string FourChars(u32 code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = static_cast<char>(code >> shift & 0xFF);
        text += c >= 0x20 && c < 0x7F ? c : '?';
    }
    return text;
}

}  // namespace

void CRunReport::OnLocation(const LocationRecord* record)
{
    if (!record || !IsBiblePositionKind(record->Kind()))
        return;
    u16 book = 0;
    u16 chapter = 0;
    u16 verse = 0;
    m_app.GetVersification()->SplitVerseIndex(record->Value(), &book, &chapter, &verse);
    ReportLine("shown: " + FourChars(m_app.GetMainBibleType()) + " " + std::to_string(book + 1) + " " +
               std::to_string(chapter + 1) + " " + std::to_string(verse + 1));
}

void CRunReport::ReportRelaunch(const void* launchBlock)
{
    if (!IsLaunchBlock(launchBlock, launchOpenCommandLine))
        return;
    const auto* text = static_cast<const char16_t*>(LaunchBlockPointer(launchBlock));
    u32 chars = text ? MemBlockSize(text) / sizeof(char16_t) : 0;
    if (!chars || !std::char_traits<char16_t>::find(text, chars, u'\0'))
        return;
    ReportLine("relaunch: " + host::sys::ToUtf8(text));
}

void CRunReport::ReportFormOpened(u16 formID) { ReportLine("form: " + std::to_string(formID)); }
