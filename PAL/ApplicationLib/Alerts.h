// Alerts: dialog resources whose text control 1005 carries the placeholders ^1, ^2 and ^3,
// run modally over the active form; every push button ends the alert with its id.
#pragma once

#include "PAL/system/PalTypes.h"

constexpr int kAlertTextControlID = 1005;

// The id of the button that ended the alert, 0 when it was closed otherwise, 0xFFFF when
// the alert has no dialog resource. An absent text replaces its placeholder by nothing.
u16 FrmCustomAlert(u16 alertID, const char* s1, const char* s2, const char* s3);
u16 FrmAlert(u16 alertID);
