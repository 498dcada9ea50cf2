// The control ids of the preference forms, shared by the forms and their tests.
#pragma once

#include "PAL/system/PalTypes.h"

constexpr u16 kTextPrefsFormID = 1400;
constexpr u16 kViewPrefsFormID = 1399;
// The text and view forms, and their reading versions, all end with this id.
constexpr u16 kPrefsOK = 1401;
constexpr u16 kPrefsCancel = 1402;
constexpr u16 kTextBold = 1403;
constexpr u16 kTextColours = 1404;
constexpr u16 kViewFootnotes = 1405;
constexpr u16 kViewReferences = 1406;
constexpr u16 kViewStrongs = 1407;
// Shown by the text form only on the platform kind that has a jog dial, and hidden by the reading
// form.
constexpr u16 kTextJogDial = 1408;
constexpr u16 kTextArrange = 1412;
constexpr u16 kViewStrongsList = 1413;
constexpr u16 kTextSize = 1414;
// The label and list of the reading mode, which the reading form shows when it opens.
constexpr u16 kTextReadingLabel = 1415;
constexpr u16 kTextReadingMode = 1416;
constexpr u16 kTextLastLine = 1418;
constexpr u16 kViewNoteMarks = 1419;
constexpr u16 kTextPrefsMenuBarID = 1420;
constexpr u16 kViewPrefsMenuBarID = 1421;

constexpr u16 kSpeedFormID = 2500;
constexpr u16 kSpeedOK = 2501;
constexpr u16 kSpeedCancel = 2502;
constexpr u16 kSpeedSlider = 2503;
constexpr u16 kSpeedMenuBarID = 2504;
// Speeds are lengths of a step, so the slowest is the larger number and the fastest is the lower
// bound of the range.
constexpr u16 kSlowestSpeed = 500;
constexpr u16 kFastestSpeed = 50;

constexpr u16 kToolbarPrefsFormID = 2600;
constexpr u16 kToolbarPrefsOK = 2601;
constexpr u16 kToolbarPrefsCancel = 2602;
constexpr u16 kToolbarModeList = 2603;
constexpr u16 kToolbarPositionList = 2605;
constexpr u16 kToolbarPrefsMenuBarID = 2607;
