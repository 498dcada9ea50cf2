// A window class for tests that records every message its windows receive.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "host/sys/Clock.h"
#include "host/win/MessageLoop.h"
#include "host/win/WinUser.h"

struct RecordedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<RecordedMessage>& Recorded();
// Messages of one kind that reached one window, in order.
std::vector<RecordedMessage> RecordedOf(UINT message, HWND hwnd = HWND());

inline constexpr const char16_t* kRecorderClass = u"Recorder";

// A top-level recorder window, or a child when `parent` is given.
HWND MakeRecorder(int x, int y, int w, int h, HWND parent = HWND(), UINT id = 0, DWORD extraStyle = WS_VISIBLE);

// Every test starts with an empty window manager and a fake clock.
class WinTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
