// Form 2700: the pictures of one verse, one at a time, with a toolbar to page through them,
// their titles, and a popup with the description of the one shown.
#pragma once

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/gadgets/CommandToolbar.h"
#include "PAL/textview/PopupTextWindow.h"
#include "content/formatters/SimpleStyleFormatter.h"

class CStudyHost;
class VerseImageList;

constexpr u16 kImageViewerFormID = 2700;
constexpr u16 kImageViewerToolbarID = 2701;
constexpr u16 kImageDescriptionViewID = 2702;
constexpr u16 kImageDescriptionScrollID = 2703;
constexpr u16 kViewerCommandBarID = 59392;

// The toolbar's commands, in the bar's order.
enum ImageViewerCommand : u16 {
    kViewerDescription = 35522,
    kViewerTitle = 35519,
    kViewerPrevious = 35520,
    kViewerNext = 35521,
    kViewerClose = 35523,
};

// What one toolbar button shows.
struct ImageViewerButton {
    u16 command;
    u16 bitmap;  // 0: none
    bool enabled;
    bool hidden;
    char text[32];
};

class CImageViewerForm : public CPALForm {
public:
    static constexpr u16 kButtonCount = 5;
    static constexpr u16 kTitleShown = 20;  // longer titles are cut to 17 and "..."

    // Without a host (null) no input panel is watched and the text keeps its default size.
    explicit CImageViewerForm(CStudyHost* host);
    ~CImageViewerForm() override;

    // The list is the caller's: set before the run, destroyed after it.
    void SetImageList(VerseImageList* list) { m_list = list; }
    u16 CurrentIndex() const { return m_current; }
    const ImageViewerButton* Buttons() const { return m_buttons; }
    CControlPopup& DescriptionPopup() { return m_popup; }

    void OnOpen() override;
    void OnUpdate() override;
    void Draw() override;
    bool HandleEvent(PalEvent* event) override;

    void UpdateToolbar();
    // A new text of the current picture's description, or of the words that it has none.
    void* DescriptionText();
    void ShowDescription();
    void HideDescription();
    // To the previous or the next picture; the one left is freed.
    void Move(int step);

protected:
    // Builds the form's toolbar and puts the buttons' state on it; the Pocket PC form has one.
    virtual void BuildToolbar() {}
    virtual void ApplyToolbar() {}

private:
    ImageViewerButton& Button(u16 command);

    CStudyHost* m_host;
    ImageViewerButton m_buttons[kButtonCount];
    u16 m_current = 0;
    CControlPopup m_popup;
    CSimpleStyleFormatter m_descriptionFormatter;
    VerseImageList* m_list = nullptr;
};

// Where a picture of that size is drawn on a screen of that size: centred when it fits both
// ways, else from the top left corner.
PalPoint PicturePlace(u16 width, u16 height, i16 screenWidth, i16 screenHeight);

// The viewer's command bar: the five buttons, built once; each picture changes only their
// pictures, texts and states, a picture shown before taking the image it was given then.
class CImageViewerToolbar : public CCommandToolbar {
public:
    explicit CImageViewerToolbar(CImageViewerForm* owner) : CCommandToolbar(owner, 0) {}
    void BuildButtons() override;
    void Apply(const ImageViewerButton* buttons, u16 count);
};

// The form with its command bar at the top, whose buttons post the toolbar's commands.
class CImageViewerFormPpc : public CImageViewerForm {
public:
    explicit CImageViewerFormPpc(CStudyHost* host) : CImageViewerForm(host), m_toolbar(this) {}
    BOOL OnInitDialog() override;
    // The command bar spans the form's top.
    void OnUpdate() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    CImageViewerToolbar& Toolbar() { return m_toolbar; }

protected:
    void BuildToolbar() override;
    void ApplyToolbar() override;

private:
    CImageViewerToolbar m_toolbar;
};
