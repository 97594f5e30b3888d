// The dialog templates the controls library creates from the module (105 filter conditions,
// 6013 on-screen keyboard) and the chart menus.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "LingvarFixture.h"
#include "LingvarIds.h"

namespace {

using lingvartest::Lingvar;
using lingvartest::LingvarModule;

// Handles no message at all, so the controls appear exactly as the template defines them, with no
// setup code changing their texts or styles.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// A modeless dialog made from a template of the module, destroyed with the test.
class TemplateDialog {
public:
    // Creates the dialog with no owner. m_window stays null when the module has no template with
    // that id, which each test checks with ASSERT_NE before it touches any control.
    TemplateDialog(HMODULE module, UINT id)
        : m_window(CreateDialogParamA(module, MAKEINTRESOURCEA(id), nullptr, PlainDialogProc, 0)) {}
    // Destroying the dialog destroys its child controls with it.
    ~TemplateDialog() {
        if (m_window) DestroyWindow(m_window);
    }
    TemplateDialog(const TemplateDialog&) = delete;
    TemplateDialog& operator=(const TemplateDialog&) = delete;

    HWND Window() const { return m_window; }
    HWND Control(int id) const { return GetDlgItem(m_window, id); }
    // Reads up to 255 characters plus the terminating zero into a zeroed buffer, so a failed call
    // gives an empty string rather than garbage.
    static std::string Text(HWND window) {
        char text[256] = {};
        GetWindowTextA(window, text, sizeof(text));
        return text;
    }
    // The buffer holds class names of up to 63 characters, enough for the standard classes
    // compared here ("Button", "Edit", "ComboBox", "Static").
    static std::string ClassOf(HWND window) {
        char name[64] = {};
        GetClassNameA(window, name, sizeof(name));
        return name;
    }
    static LONG Style(HWND window) { return GetWindowLongA(window, GWL_STYLE); }
    // The rectangle of a control placed in dialog units, in pixels: position and size are
    // converted separately, as dialog creation does.
    RECT DialogUnits(int left, int top, int width, int height) const {
        // Width and height travel in right and bottom, so MapDialogRect scales them as sizes. Each
        // field is scaled and rounded on its own, so the right edge built here as converted left
        // plus converted width can differ by a pixel from converting left + width in one step.
        RECT units = {left, top, width, height};
        MapDialogRect(m_window, &units);
        return RECT{units.left, units.top, units.left + units.right, units.top + units.bottom};
    }
    RECT ControlRect(int id) const {
        RECT rect = {};
        GetWindowRect(Control(id), &rect);
        // GetWindowRect gives screen coordinates. Mapping both corners (two POINTs) into the
        // dialog's client coordinates makes the result comparable with DialogUnits, which is
        // measured from the client origin.
        MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

private:
    HWND m_window;
};

// Compares field by field, since RECT has no equality operator.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Text of the first child window of that class whose text contains part.
HWND ChildWithText(HWND parent, const char* className, const std::string& part) {
    // Walks only the direct children, in z-order, and returns the first match; windows nested
    // deeper are not searched.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (TemplateDialog::ClassOf(child) == className && TemplateDialog::Text(child).find(part) != std::string::npos)
            return child;
    }
    // A null result here is caught by the callers' ASSERT_NE.
    return nullptr;
}

TEST(DialogsTest, FilterConditionDialogHasItsCaptionAndControls) {
    TemplateDialog dialog(LingvarModule(), IDD_FILTER_CONDITION);
    ASSERT_NE(dialog.Window(), nullptr);
    EXPECT_EQ(TemplateDialog::Text(dialog.Window()), "过滤条件设置");
    EXPECT_EQ(TemplateDialog::Style(dialog.Window()) & WS_CAPTION, WS_CAPTION);
    // The client area must be exactly the template's 316 by 180 dialog units converted to pixels.
    EXPECT_TRUE(SameRect(dialog.DialogUnits(0, 0, 316, 180), [&] {
        RECT client = {};
        GetClientRect(dialog.Window(), &client);
        return client;
    }()));

    struct Button {
        int id;
        const char* text;
        LONG kind;
    };
    // Each entry pairs a control id with its expected caption and button type; the two conditions
    // are auto radio buttons.
    const Button buttons[] = {{IDOK, "确定", BS_DEFPUSHBUTTON}, {IDCANCEL, "取消", BS_PUSHBUTTON},
                              {1005, "与", BS_AUTORADIOBUTTON}, {1006, "或", BS_AUTORADIOBUTTON}};
    for (const Button& button : buttons) {
        HWND control = dialog.Control(button.id);
        ASSERT_NE(control, nullptr) << button.id;
        EXPECT_EQ(TemplateDialog::ClassOf(control), "Button");
        EXPECT_EQ(TemplateDialog::Text(control), button.text);
        EXPECT_EQ(TemplateDialog::Style(control) & BS_TYPEMASK, button.kind) << button.id;
    }
    // WS_GROUP on the first radio button but not on the second puts both in one group, so choosing
    // one clears the other.
    EXPECT_TRUE(TemplateDialog::Style(dialog.Control(1005)) & WS_GROUP);  // "与" starts the group
    EXPECT_FALSE(TemplateDialog::Style(dialog.Control(1006)) & WS_GROUP);

    for (int id : {1001, 1002}) {
        HWND combo = dialog.Control(id);
        ASSERT_NE(combo, nullptr) << id;
        EXPECT_EQ(TemplateDialog::ClassOf(combo), "ComboBox");
        LONG style = TemplateDialog::Style(combo);
        // The low two bits of a combo box style pick simple (1), drop-down (2) or drop-down list
        // (3), and masking with 3 isolates them. The list must also not be sorted.
        EXPECT_EQ(style & 3, CBS_DROPDOWN) << id;
        EXPECT_FALSE(style & CBS_SORT) << id;
    }
    for (int id : {1003, 1004}) {
        HWND edit = dialog.Control(id);
        ASSERT_NE(edit, nullptr) << id;
        EXPECT_EQ(TemplateDialog::ClassOf(edit), "Edit");
        EXPECT_TRUE(TemplateDialog::Style(edit) & ES_AUTOHSCROLL) << id;
    }
    // The hint has no id here, so it is found by part of its text. Its full text must be two lines
    // joined by a newline.
    HWND hint = ChildWithText(dialog.Window(), "Static", "使用 ? 代表单个字符");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(TemplateDialog::Text(hint), "使用 ? 代表单个字符\n使用 * 代表多个字符");

    // The first group box surrounds 1001, 1003, 1005 and 1006; the second 1002 and 1004.
    struct Group {
        const char* caption;
        std::vector<int> members;
    };
    const Group groups[] = {{"第一个条件", {1001, 1003, 1005, 1006}}, {"第二个条件", {1002, 1004}}};
    for (const Group& group : groups) {
        HWND box = ChildWithText(dialog.Window(), "Button", group.caption);
        ASSERT_NE(box, nullptr) << group.caption;
        EXPECT_EQ(TemplateDialog::Style(box) & BS_TYPEMASK, BS_GROUPBOX);
        RECT frame = {};
        // The frame and its members are all read in screen coordinates, so containment needs no
        // mapping.
        GetWindowRect(box, &frame);
        for (int id : group.members) {
            RECT inner = {};
            GetWindowRect(dialog.Control(id), &inner);
            EXPECT_TRUE(inner.left >= frame.left && inner.top >= frame.top && inner.right <= frame.right &&
                        inner.bottom <= frame.bottom)
                << group.caption << " " << id;
        }
    }
}

TEST(DialogsTest, KeyboardDialogHasItsKeysInRows) {
    TemplateDialog dialog(LingvarModule(), IDD_SOFT_KEYBOARD);
    ASSERT_NE(dialog.Window(), nullptr);
    LONG style = TemplateDialog::Style(dialog.Window());
    // The keyboard is a popup with no caption but with a system menu. It must be hidden right
    // after creation.
    EXPECT_NE(style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(IsWindowVisible(dialog.Window()));
    EXPECT_EQ(TemplateDialog::Text(dialog.Window()), "");

    struct Row {
        int first;
        int last;
        int x;
        int y;
    };
    // Each row covers the ids first to last inclusive; x is the left edge of the row's first key
    // and y the top of every key in it, in dialog units. The first row has 13 keys, 6000 to 6012.
    const Row rows[] = {{6000, 6012, 1, 2}, {6013, 6025, 1, 18}, {6026, 6036, 37, 33}, {6037, 6046, 55, 49}};
    for (const Row& row : rows) {
        for (int id = row.first; id <= row.last; ++id) {
            HWND key = dialog.Control(id);
            ASSERT_NE(key, nullptr) << id;
            EXPECT_EQ(TemplateDialog::Text(key), "") << id;
            LONG keyStyle = TemplateDialog::Style(key);
            EXPECT_EQ(keyStyle & BS_TYPEMASK, BS_PUSHBUTTON) << id;
            EXPECT_TRUE((keyStyle & (WS_VISIBLE | WS_TABSTOP | WS_CHILD)) == (WS_VISIBLE | WS_TABSTOP | WS_CHILD)) << id;
            // Keys are 17 by 15 units on an 18-unit pitch, so key 6003 in the first row starts at
            // x = 1 + 18 * 3 = 55.
            EXPECT_TRUE(SameRect(dialog.ControlRect(id), dialog.DialogUnits(row.x + 18 * (id - row.first), row.y, 17, 15)))
                << id;
        }
    }
    struct Key {
        int id;
        const char* text;
        int x, y, width, height;
    };
    // Keys outside the rows, each with its own caption and rectangle.
    const Key keys[] = {{6092, "大写", 1, 34, 35, 14}, {6093, "shift", 1, 49, 53, 14},
                        {3002, "退格", 235, 2, 35, 31}, {IDCANCEL, "关闭", 235, 33, 35, 31}};
    for (const Key& key : keys) {
        ASSERT_NE(dialog.Control(key.id), nullptr) << key.id;
        EXPECT_EQ(TemplateDialog::Text(dialog.Control(key.id)), key.text);
        EXPECT_TRUE(SameRect(dialog.ControlRect(key.id), dialog.DialogUnits(key.x, key.y, key.width, key.height)))
            << key.id;
    }
}

TEST(MenusTest, ChartMenusLoad) {
    ILangInterface* lingvar = Lingvar();
    ASSERT_NE(lingvar, nullptr);
    // The one-argument GetMenu loads from the resource module. The returned menu belongs to the
    // caller, hence the DestroyMenu calls.
    HMENU period = lingvar->GetMenu(IDR_MENU_CHART_PERIOD);
    ASSERT_NE(period, nullptr);
    HMENU periods = GetSubMenu(period, 0);
    ASSERT_NE(periods, nullptr);
    // The first submenu of the period menu must hold more than five items.
    EXPECT_GT(GetMenuItemCount(periods), 5);
    DestroyMenu(period);

    // The two-argument form names the module to load from.
    HMENU context = lingvar->GetMenu(LingvarModule(), IDR_MENU_CHART_CONTEXT);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(GetMenuItemCount(context), 3);
    for (int n = 0; n < 3; ++n) EXPECT_NE(GetSubMenu(context, n), nullptr) << n;
    DestroyMenu(context);

    // An id that names an XML document instead of a menu gives null, and so does asking the test
    // program's own module for the chart menu.
    EXPECT_EQ(lingvar->GetMenu(IDR_XML_MENUBAR), nullptr);
    EXPECT_EQ(lingvar->GetMenu(GetModuleHandleA(nullptr), IDR_MENU_CHART_PERIOD), nullptr);
}

}  // namespace
