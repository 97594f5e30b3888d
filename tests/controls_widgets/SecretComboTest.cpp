// The account combo box: masked entries, the account handed to its edit, selection by wheel,
// keys and clicks in its drop-down list.
#include <gtest/gtest.h>

#include "WidgetsSupport.h"
#include "wexgrid/SecureEdit.h"

namespace {

// The probe exposes the drop-down list handle, the handle of the edit the combo took over, and the
// kept selection index.
class ProbeCombo : public CSecretComBox {
public:
    HWND ListBox() const { return m_hListBox; }
    HWND Edit() const { return m_edit.m_hWnd; }
    int CurSel() const { return m_nCurSel; }
};

class SecretComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | WS_VSCROLL, CRect(10, 10, 210, 200), &parent, 1004));
        // Pumping lets the messages sent while the combo was created be handled before a test
        // starts.
        PumpMessages();
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> texts;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString text;
            // GetLBText returns the text as listed, so it shows masked entries while the combo
            // hides them.
            combo.GetLBText(i, text);
            texts.push_back(std::string(text));
        }
        return texts;
    }
    int SelectionNotices() const {
        int count = 0;
        for (const Received& r : parent.Of(WM_COMMAND))
            if (HIWORD(r.wParam) == CBN_SELCHANGE) ++count;
        return count;
    }
    RecordingParent parent;
    ProbeCombo combo;
};

TEST_F(SecretComboTest, ListsEntriesMaskedOnlyWhileHidden) {
    combo.AddString("A-1234567");
    combo.AddString("1234567");
    combo.AddString("B-12");
    EXPECT_EQ((std::vector<std::string>{"A-1234567", "1234567", "B-12"}), Listed());
    combo.SetHide(1);
    // Everything after the dash is starred except its last two characters, and an entry with no
    // dash is treated whole: "1234567" becomes "*****67", while "B-12" has only two characters
    // after the dash and stays as it is.
    EXPECT_EQ((std::vector<std::string>{"A-*****67", "*****67", "B-12"}), Listed());
    // An entry added while hidden is listed masked like the others.
    combo.AddString("C-7654321");
    EXPECT_EQ("C-*****21", Listed().back());
    combo.SetHide(0);
    EXPECT_EQ("C-7654321", Listed().back());
}

TEST_F(SecretComboTest, HandsTheSelectedAccountToItsEdit) {
    combo.AddString("A-1234567");
    combo.AddString("B-7654321");
    combo.SetCurSel(1);
    combo.ShowText();
    PumpMessages();
    // The edit handle exists only once the edit has asked for its colours, which is why messages
    // were pumped after ShowText.
    ASSERT_NE(nullptr, combo.Edit());   // taken over at its first colour request
    // The edit receives the account, the part after the dash, not the whole entry.
    EXPECT_STREQ("7654321", combo.GetEditText().GetString());
    combo.SetHide(1);
    EXPECT_STREQ("*****21", CWnd::FromHandle(combo.Edit())->GetWindowText().GetString());
    EXPECT_STREQ("7654321", combo.GetEditText().GetString());
    // RecalcText returns 0 when the account has already been handed to the edit.
    EXPECT_EQ(0, combo.RecalcText());   // already handed over
}

// A selection made by the program without ShowText reaches the edit at its next repaint: the edit
// holds the account, not the whole entry that the list put into it.
TEST_F(SecretComboTest, ARepaintHandsOverTheAccountOfASelectionMadeWithoutShowText) {
    combo.AddString("A-1234567");
    combo.AddString("B-7654321");
    auto repaint = [&] {
        ::RedrawWindow(combo.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpMessages();
    };
    // A first repaint before the loop makes the edit get taken over, so the loop only tests the
    // handing over.
    repaint();
    ASSERT_NE(nullptr, combo.Edit());
    for (int index : {0, 1}) {
        combo.SetCurSel(index);
        repaint();
        const char* account = index == 0 ? "1234567" : "7654321";
        EXPECT_STREQ(account, combo.GetEditText().GetString()) << index;
        EXPECT_STREQ(account, CWnd::FromHandle(combo.Edit())->GetWindowText().GetString()) << index;
    }
}

TEST_F(SecretComboTest, WheelAndArrowKeysStepThroughTheEntriesWithoutNotifying) {
    for (const char* entry : {"A-1", "B-2", "C-3"}) combo.AddString(entry);
    combo.SetCurSel(1);
    combo.SetFocus();
    // One wheel notch forward moves the selection up by one entry.
    combo.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(0, combo.CurSel());
    combo.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(0, combo.CurSel());   // never before the first
    for (int i = 0; i < 4; ++i) combo.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(2, combo.CurSel());   // never past the last
    combo.SendMessage(WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(1, combo.CurSel());
    combo.SendMessage(WM_KEYDOWN, 'X', 0);
    // A key other than the arrows sets the selection to the current entry again.
    EXPECT_EQ(1, combo.CurSel());   // other keys re-select the current entry
    EXPECT_EQ(1, combo.GetCurSel());
    // Wheel and arrow steps send no CBN_SELCHANGE to the parent.
    EXPECT_EQ(0, SelectionNotices());
}

TEST_F(SecretComboTest, AClickInTheDropDownListSelectsAndNotifies) {
    for (const char* entry : {"A-1111", "B-2222", "C-3333"}) combo.AddString(entry);
    combo.ShowDropDown(TRUE);
    PumpMessages();
    ASSERT_NE(nullptr, combo.ListBox());
    // The static member points to the combo whose drop-down list was opened.
    ASSERT_EQ(&combo, CSecretComBox::s_pDropDownCombo);
    RECT item = {};
    ::SendMessageA(combo.ListBox(), LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    POINT at = PointIn(item);
    // Earlier messages are cleared so that only the notices caused by the click are counted.
    parent.Clear();
    ::SendMessageA(combo.ListBox(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(2, combo.CurSel());
    EXPECT_EQ(1, SelectionNotices());
    // The combo keeps the selection itself, and the list box's own selection is left unset after
    // the click.
    EXPECT_EQ(-1, ::SendMessageA(combo.ListBox(), LB_GETCURSEL, 0, 0));
    ::SendMessageA(combo.ListBox(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    combo.ShowDropDown(FALSE);
}

TEST_F(SecretComboTest, DestroyingTheComboClearsTheOpenDropDown) {
    combo.AddString("A-1111");
    combo.ShowDropDown(TRUE);
    PumpMessages();
    combo.ShowDropDown(FALSE);
    // Closing the drop-down leaves the static member pointing at the combo; only destroying the
    // combo clears it.
    ASSERT_EQ(&combo, CSecretComBox::s_pDropDownCombo);
    combo.DestroyWindow();
    EXPECT_EQ(nullptr, CSecretComBox::s_pDropDownCombo);
}

TEST_F(SecretComboTest, EmptyingForgetsEntriesAndSelection) {
    combo.AddString("A-1");
    combo.SetCurSel(0);
    combo.ShowText();
    PumpMessages();
    combo.RemoveAllItem();
    EXPECT_EQ(0, combo.GetCount());
    EXPECT_EQ(-1, combo.CurSel());
    // RemoveAllItem forgets the entries and the selection but leaves the account in the edit,
    // while ResetContent also empties it.
    EXPECT_STREQ("1", combo.GetEditText().GetString());   // the account stays
    combo.AddString("B-2");
    combo.ResetContent();
    EXPECT_EQ(0, combo.GetCount());
    EXPECT_STREQ("", combo.GetEditText().GetString());
}

}  // namespace
