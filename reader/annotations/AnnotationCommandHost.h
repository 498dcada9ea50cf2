// What the bookmark, highlight, category and ribbon commands need of the application: their
// forms' hosts, and the tap mode, the verses, the moves to a mark or a ribbon, and the
// word that the marks changed. The application implements it.
#pragma once

#include "PAL/system/PalTypes.h"
#include "reader/annotations/AnnotationHost.h"
#include "reader/navigation/VerseSelectorHost.h"

class BibleSource;
class LocationRecord;

class CAnnotationCommandHost : public CAnnotationHost, public CVerseSelectorHost {
public:
    virtual u32 GetTapMode() const = 0;
    virtual void SetTapMode(u32 mode) = 0;
    // Whether the Bible (the main one for null) shows its companion's markers.
    virtual bool ShowsCompanionMarkers(const BibleSource* source) const = 0;
    virtual void GoToLocation(const LocationRecord* record, bool push, i32 fallback) = 0;
    // False when no ribbon has the id.
    virtual bool GoToRibbon(u32 id) = 0;
    virtual void NotifyMarksChanged() = 0;

protected:
    ~CAnnotationCommandHost() = default;
};
