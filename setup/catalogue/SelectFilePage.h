// The fourth page: the present applications and databases in two check-box lists, ticked
// as the person left them (lists.xml), with the clicked item's description beside them.
#pragma once

#include <string>
#include <vector>

#include "setup/app/SetupPage.h"
#include "setup/catalogue/WebBrowser2.h"

class RememberedStates;

class CSelectFilePage : public CSetupPage {
public:
    CSelectFilePage();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // The catalogue indexes of a list's ticked items, in display order.
    std::vector<int> TickedItems(int listId) const;
    const CWebBrowser2& Browser() const { return m_browser; }

private:
    // Fills a list from the catalogue, each item ticked as `states` remembers it (all where null).
    void FillList(int listId, int listNumber, int kind, const RememberedStates* states, bool* found);
    void SaveLists() const;
    void OnListClick(int listId, POINT point);
    void ShowDescription(int catalogueIndex);
    void OnNothingFound();
    // With --yes: goes on with the ticks shown, saying what they leave out; ends the run when
    // they leave out everything.
    void GoOnUnattended();
    LRESULT OnCustomControlSite(WPARAM wParam, LPARAM lParam);

    CWebBrowser2 m_browser;

    std::u16string m_appsText, m_databasesText;  // the lists' sentences, as the page has them
    bool m_appsFound = false;
    bool m_dbsFound = false;
};
