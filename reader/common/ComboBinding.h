// A drop-down list of a form bound to one u16 field of it, whose row number is the stored
// value itself: the form loads every bound field into its list when it opens and takes them
// back on OK, one call per binding.
#pragma once

#include "PAL/system/PalTypes.h"

class CComboBinding {
public:
    // The field is the form's; the second id is kept for the form, the binding does not use it.
    CComboBinding(u16* field, u16 controlID, u16 secondID);
    virtual ~CComboBinding() = default;

    // Both act on the control of that id in the active form, and do nothing without one.
    // A value past the last row leaves the list without a selection.
    void Load();
    // A list without a selection leaves the field as it was.
    void Save();

    u16 SecondID() const { return m_secondID; }

private:
    u16* m_field;
    u16 m_controlID;
    u16 m_secondID;
};
