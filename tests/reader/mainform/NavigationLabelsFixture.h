// The reading form over a main Bible of every book, on the fake clock, with what the navigation
// label bar and the book suggestion bar show written out for comparison.
#pragma once

#include <string>
#include <vector>

#include "ReadingPanesFixture.h"

class NavigationLabelsFixture : public ReadingPanesFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs the Bible and starts the program on its first chapter.
    void StartReader();
    CReadingNavigationBar& Bar() { return Form().NavigationBar(); }
    std::string Describe() { return Bar().DescribeButtons(); }
    // The suggestion bar's rows, each its books' short names.
    std::vector<std::string> SuggestionRows();
    // The bottom of the room the menu bar and the command toolbar leave.
    i16 BottomOfRoom();
    // A key as the keyboard gives it, and the program run until idle.
    void PressKey(int virtualKey);
    // A note written for the verse into the notes database.
    bool AddNote(u16 verse);
    // The history's current item replaced by a new one of that kind; the bar refreshed.
    void PushCurrent(LocationRecord* record);
};
