// The tree list of the Activate Books form: the installed databases grouped by kind, with
// check boxes and radio buttons as row icons. It can scroll the images group to the top even
// when less than a page follows it, and tells its form of every scroll.
#pragma once

#include "PAL/gadgets/TreeListGadget.h"

// What a row's style index says, bit by bit.
enum DatabaseRowStyleBit : u8 {
    kRowPlain = 0x01,   // clear: bold
    kRowOn = 0x02,      // ticked or selected
    kRowRadio = 0x04,
    kRowGrey = 0x08,
    kRowNoIcon = 0x10,
};
constexpr u8 kDatabaseListStyleCount = 18;

// A new MemBlock with the list's 18 styles: the icons of the check boxes and radio buttons in
// their four looks, bold on the even entries, the last two without an icon.
TreeListStyle* DatabaseListStyleTable();

class CActivateBooksList : public CTreeListGadget {
public:
    CActivateBooksList(CPALForm* form, u16 gadgetID, u16 scrollBarID);

    // The visible position the list may scroll to the top at least; 0 for none.
    void SetExtensionRow(u16 row) { m_extensionRow = row; }
    u16 ExtensionRow() const { return m_extensionRow; }
    u16 FirstShown() { return static_cast<u16>(GetValue(0)); }

    void ScrollBy(i16 rows, u16 scrollBarID) override;
    i16 GetMax(u16) override { return GetMaxFirstRow(); }
    i16 GetMaxFirstRow();

private:
    u16 m_extensionRow = 0;
};
