// The menu bar of the main reading form: the "Bible" drop-down menu and, beside it, the
// navigation labels of the current place (book, chapter and verse, the commentary levels and
// pages, the introduction, reading mode), picture buttons for the note, the images and the way
// back to a sibling product, and the two selectors' buttons.
#pragma once

#include <string>
#include <vector>

#include "PAL/gadgets/MenuBar.h"

class CReadingHost;
class CReadingForm;
class LocationRecord;

constexpr u16 kReadingMenuBarID = 1001;

// The pictures of the label buttons.
enum NavigationPicture : u16 {
    kPictureBookCommentary = 1200,
    kPictureNoBookCommentary = 1202,
    kPictureChapterCommentary = 1204,
    kPictureNoChapterCommentary = 1206,
    kPictureVerseCommentary = 1208,
    kPictureNoVerseCommentary = 1210,
    kPicturePreviousPage = 1212,
    kPictureNoPreviousPage = 1214,
    kPictureNextPage = 1216,
    kPictureNoNextPage = 1218,
    kPictureBackToBible = 1220,
    kPictureLevelShown = 1222,
    kPictureNote = 1224,
    kPictureNoNote = 1226,
    kPictureBackToConcordance = 1232,
    kPictureContinueRibbon = 1234,
    kPictureBackToExplorer = 1236,
    kPictureVerseImages = 1274,
    kPictureIntroduction = 1276,
};

class CReadingNavigationBar : public CMenuBar {
public:
    explicit CReadingNavigationBar(CPALForm* owner) : CMenuBar(owner, kReadingMenuBarID) {}

    // The form's life cycle reaches the bar through these; the labels are built in Open.
    void Open() { BuildButtons(); }
    void Update() {}
    void Draw() {}
    void Close() {}
    virtual void BuildButtons();
    // The labels of the current place, of reading mode, or of the verse being typed.
    void RefreshLabels();

    void ShowVerse(const LocationRecord* location);
    void ShowLaunchVerse(const LocationRecord* location);
    void ShowRibbonReference(const LocationRecord* location);
    void ShowReadingRibbon(const LocationRecord* ribbon);
    void ShowIntroduction(const LocationRecord* location);
    void ShowCommentary(const LocationRecord* location);
    void ShowVerseEntry();

    // The button's label as 8-bit text.
    std::string ButtonText(u16 command);
    // The commands of the visible buttons after the "Bible" menu, in bar order.
    std::vector<u16> ShownButtons();
    // The same a word each: the picture as
    // "#id" or the label, "~" after a disabled one (the scripted runs' report, the tests).
    std::string DescribeButtons();

private:
    CReadingForm& Form() const;
    CReadingHost& App() const;
    void Show(u16 command) { HideButton(command, false); }
    void SetText(u16 command, const char* text);
    void ShowVerseLabels(u16 verse);
    void ShowNoteButton(u16 verse);
    void ShowImagesButton(u16 verse);
    // Shows the button with the first picture and enabled, or with the second and disabled.
    void ShowState(u16 command, bool enabled, u16 picture, u16 offPicture);
    void Resize();
};
