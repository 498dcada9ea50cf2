// What the Select Book form needs of the reader application beyond the context it numbers and
// names books by: the Activate Books form it hands over to when no Bible is open. The
// application implements it.
#pragma once

#include "PAL/system/PalTypes.h"
#include "study/ReaderContext.h"

class CVerseSelectorHost : public virtual CReaderContext {
public:
    // Asks for the Activate Books form of that database kind once the current event is done.
    virtual void PostChooseDatabase(u32 kind) = 0;

protected:
    ~CVerseSelectorHost() = default;
};
