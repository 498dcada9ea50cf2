// The tips of the Activate Books form: one region per row of the installed-database list,
// over the whole form, telling what a section or a database is. New users get a tip on a
// plain first tap, as many times as the preferences' counter allows.
#pragma once

#include "PAL/gadgets/HotspotGadget.h"
#include "content/formatters/SimpleStyleFormatter.h"

class CActivateBooksGroups;
class CActivateBooksList;
class CPopupListener;

constexpr u16 kBooksTipsGadgetID = 1109;
constexpr u16 kBooksTipsPopupID = 1108;
constexpr u16 kFirstTapHintTextID = 1050;

class CActivateBooksTips : public CHotspotGadget {
public:
    // hintsShown counts the first-tap tips shown so far, up to *hintLimit; both live in the
    // preferences record.
    CActivateBooksTips(CPALForm* form, CPopupListener* listener, CActivateBooksList* list,
                       const CActivateBooksGroups* groups, u16* hintsShown, const u16* hintLimit);

    void Open() override;
    void Update() override;
    bool PreviewEvent(PalEvent* event) override;

    void Invalidate() { m_regionsValid = 0; }
    bool RegionsValid() const { return m_regionsValid != 0; }
    void SetTextSize(u32 size) { m_textSize = size; }
    void RebuildRegions();

    static u16 HeadTipTextId(u32 kind, bool grey);
    static u16 RowTipTextId(u32 kind);
    // A new text block: the row's name and the sentence of its kind.
    static char* RowTipText(const char* name, u32 kind);

private:
    CPopupListener* m_listener;
    CActivateBooksList* m_list;
    const CActivateBooksGroups* m_groups;
    u16* m_hintsShown;
    const u16* m_hintLimit;
    CSimpleStyleFormatter m_formatter;
    u32 m_textSize = 1;
    u8 m_regionsValid = 0;
};
