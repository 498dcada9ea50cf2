// The combo binding: a field's value selects its row in the active form's list and comes back
// from it, a value past the rows leaves the list unselected and the field as it was, and
// only the active form's control of that id is reached.
#include <memory>
#include <vector>

#include "TestApp.h"
#include "reader/common/ComboBinding.h"

namespace {

constexpr u16 kSizesForm = 6100;
constexpr u16 kOtherSizesForm = 6101;
constexpr u16 kNoListForm = 6102;
constexpr u16 kSizeList = 6110;

class ComboBindingTest : public PalTest {
protected:
    void TearDown() override
    {
        for (auto& form : forms)
            if (form->GetSafeHwnd())
                form->DispatchClose();
        forms.clear();
        PalTest::TearDown();
    }

    // Opens a form and makes it the active one; its list gets three rows.
    HWND Open(u16 formID)
    {
        forms.push_back(std::make_unique<CTestForm>(formID));
        CTestForm& form = *forms.back();
        form.Create();
        form.DispatchOpen();
        if (HWND list = GetDlgItem(form.m_hWnd, kSizeList))
            for (const char16_t* row : {u"Smaller", u"Medium", u"Larger"})
                SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
        return form.m_hWnd;
    }

    static LRESULT Selected(HWND form) { return SendMessageW(GetDlgItem(form, kSizeList), CB_GETCURSEL, 0, 0); }

    std::vector<std::unique_ptr<CTestForm>> forms;
};

}  // namespace

TEST_F(ComboBindingTest, AValueSelectsItsRowAndAChosenRowComesBack)
{
    HWND form = Open(kSizesForm);
    struct Case {
        u16 stored;
        LRESULT rowShown;
        u16 pick;       // the row the user then picks, or 0xFFFF for none
        u16 savedBack;  // the field after Save
    };
    const Case cases[] = {
        {0, 0, 2, 2},
        {2, 2, 0xFFFF, 2},
        {1, 1, 1, 1},
        // Past the last row: nothing is selected and OK keeps the stored value.
        {3, CB_ERR, 0xFFFF, 3},
        {0xFFFF, CB_ERR, 0xFFFF, 0xFFFF},
        {7, CB_ERR, 0, 0},
    };
    for (const Case& c : cases) {
        u16 field = c.stored;
        CComboBinding binding(&field, kSizeList, 6111);
        binding.Load();
        EXPECT_EQ(Selected(form), c.rowShown) << "stored " << c.stored;
        if (c.pick != 0xFFFF)
            SendMessageW(GetDlgItem(form, kSizeList), CB_SETCURSEL, c.pick, 0);
        binding.Save();
        EXPECT_EQ(field, c.savedBack) << "stored " << c.stored;
    }
}

TEST_F(ComboBindingTest, OnlyTheActiveFormsListOfThatIdIsReached)
{
    HWND sizes = Open(kSizesForm);
    HWND other = Open(kOtherSizesForm);
    u16 field = 2;
    CComboBinding binding(&field, kSizeList, 0);
    binding.Load();
    EXPECT_EQ(Selected(other), 2);
    EXPECT_EQ(Selected(sizes), CB_ERR);

    // A form without that list: neither operation touches anything.
    Open(kNoListForm);
    field = 1;
    binding.Load();
    binding.Save();
    EXPECT_EQ(field, 1);
    EXPECT_EQ(Selected(other), 2);
}
