// What a tap on a link in one of the reading form's text views does, by the kind of the
// location record the view's formatter gives for the tapped point.
#pragma once

#include "PAL/system/PalRect.h"

class BibleSource;
class CArticleFormatter;
class CPopupLinkFormatter;
class CPopupTextWindow;
class CReadingHost;
class CSimpleStyleFormatter;
class CStrongsFormatter;
class LocationRecord;

// The popup and its text sources, and the Bible of the pane that was tapped (the main Bible
// for a tap in the popup).
struct PaneLinkTargets {
    CReadingHost* app;
    CPopupTextWindow* popup;
    PalRect* popupAnchor;  // the anchor of the last popup shown
    CSimpleStyleFormatter* styleFormatter;
    CPopupLinkFormatter* linkFormatter;
    CArticleFormatter* articleFormatter;
    CStrongsFormatter* strongsFormatter;
    BibleSource* bible;
};

// Acts on the record and frees it. True (done) unless the popup now shows a new text, so
// that a tap in the popup knows whether to close it.
bool FollowLinkRecord(const PaneLinkTargets& targets, LocationRecord* record);
