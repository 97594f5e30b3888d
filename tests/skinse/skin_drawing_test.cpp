// The skin engine stand-in draws windows bound to items of the loaded skin: pictures by button
// state, captions from the skin or else from the control's own text, and never an item's name.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/Files.h"
#include "testsupport/ScratchFolder.h"

namespace {

using SubclassProc = int(__stdcall*)(HWND, const char*);
using LoadFolderProc = int(__stdcall*)(const char*);
using UninstallProc = int(__stdcall*)();

// A 32-bit BMP of `states` cells of 8 x 8 pixels, each one opaque colour.
std::string StatePicture(const std::vector<COLORREF>& colours) {
    // Every row spans all cells, and pixel x takes the colour of cell x / 8; x = 17, for example,
    // falls in the third cell. Bytes go in the blue, green, red, alpha order that a 32-bit BI_RGB
    // bitmap stores, with full alpha.
    const int cell = 8, width = cell * static_cast<int>(colours.size());
    std::string pixels;
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF colour = colours[static_cast<size_t>(x / cell)];
            pixels += static_cast<char>(GetBValue(colour));
            pixels += static_cast<char>(GetGValue(colour));
            pixels += static_cast<char>(GetRValue(colour));
            pixels += static_cast<char>(0xFF);
        }
    // The positive height makes the rows bottom-up, which does not matter here because every row
    // is the same.
    BITMAPINFOHEADER info = {sizeof info, width, cell, 1, 32, BI_RGB, static_cast<DWORD>(pixels.size()), 0, 0, 0, 0};
    // "BM" signature; the pixels start right after the two headers, since there is no palette.
    BITMAPFILEHEADER file = {0x4D42, static_cast<DWORD>(sizeof file + sizeof info + pixels.size()), 0, 0,
                             static_cast<DWORD>(sizeof file + sizeof info)};
    return std::string(reinterpret_cast<const char*>(&file), sizeof file) +
           std::string(reinterpret_cast<const char*>(&info), sizeof info) + pixels;
}

// The four state colours in the picture's cell order. The tests compare a button's top-left pixel
// against them.
const COLORREF kNormal = RGB(200, 0, 0), kHover = RGB(0, 200, 0), kChecked = RGB(0, 0, 200), kDisabled = RGB(90, 90, 90);

// Two frame items (one with a 20-pixel band), a plain four-state button and a captioned button.
// The last two differ only in the caption and in the loose way they are written.
const char kSkin[] =
    "[test.frame]\r\nkind=frame\r\nbody=F0F0F0\r\n\r\n"
    "[test.band]\r\nkind=frame\r\nband=20\r\nbody=00C800\r\n\r\n"
    "[test.plain]\r\nkind=button\r\npicture=states.bmp\r\nstates=4\r\ntext=FFFFFF\r\nfont=16\r\n\r\n"
    // Written as by hand: a comment, keys in another case, blanks around them, a quoted value.
    "[ test.captioned ]\r\n; the caption in quotes\r\n KIND = button\r\nPicture=states.bmp\r\nstates=4\r\n"
    "Caption = \"CD\"\r\ntext=FFFFFF\r\nfont=16\r\n";

class SkinDrawing : public ::testing::Test {
protected:
    // The skin files must exist before m_load reads the folder. The frame is a captioned popup, so
    // the frame tests can watch that caption style go.
    void SetUp() override {
        m_folder.WriteFile("face\\skin\\skin.ini", kSkin);
        m_folder.WriteFile("face\\skin\\states.bmp", StatePicture({kNormal, kHover, kChecked, kDisabled}));
        m_skin = LoadLibraryExA((testsupport::ProgramFolder() + "SkinSE.dll").c_str(), nullptr, 0);
        ASSERT_NE(nullptr, m_skin);
        m_subclass = reinterpret_cast<SubclassProc>(GetProcAddress(m_skin, "SkinSE_SubclassWindow"));
        m_load = reinterpret_cast<LoadFolderProc>(GetProcAddress(m_skin, "SkinSE_LoadSkinResourceFromFolder"));
        ASSERT_TRUE(m_subclass && m_load);
        // The folder holding "skin" is given without a closing separator; the return value is not
        // checked.
        m_load((m_folder.Path() + "face").c_str());
        m_frame = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 300, 200, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, m_frame);
    }
    void TearDown() override {
        if (m_frame) DestroyWindow(m_frame);
        // The uninstall export is looked up by the name as it stands and, when present, runs while
        // the DLL is still loaded.
        if (auto uninstall = reinterpret_cast<UninstallProc>(GetProcAddress(m_skin, "UnstallSkinSE"))) uninstall();
        FreeLibrary(m_skin);
    }

    // Every button gets the same 60 x 24 rectangle at (10, 10) in the frame, so two printouts
    // compare pixel for pixel.
    HWND Button(const char* text, DWORD style = BS_PUSHBUTTON) {
        return CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | style, 10, 10, 60, 24, m_frame, nullptr,
                               nullptr, nullptr);
    }

    // The button's client area as the window draws it into a memory DC, one COLORREF a pixel.
    static std::vector<COLORREF> Print(HWND window) {
        RECT client = {};
        GetClientRect(window, &client);
        BITMAPINFO info = {};
        // The negative height makes the section top-down, so index 0 is the top-left pixel the
        // state test reads as the corner.
        info.bmiHeader = {sizeof info.bmiHeader, client.right, -client.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP canvas = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ previous = SelectObject(dc, canvas);
        // WM_PRINTCLIENT has the window draw into the memory DC without being shown.
        SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
        // GDI must finish drawing into the section before its bits are read.
        GdiFlush();
        std::vector<COLORREF> pixels;
        const DWORD* data = static_cast<const DWORD*>(bits);
        for (LONG i = 0; i < client.right * client.bottom; ++i)
            pixels.push_back(RGB((data[i] >> 16) & 0xFF, (data[i] >> 8) & 0xFF, data[i] & 0xFF));
        SelectObject(dc, previous);
        DeleteObject(canvas);
        DeleteDC(dc);
        return pixels;
    }

    // The window's client area as painted on its surface.
    static std::vector<COLORREF> OnScreen(HWND window) {
        // This reads what is really on the window's surface, so it only means something after the
        // window is shown and painted.
        RECT client = {};
        GetClientRect(window, &client);
        HDC source = GetDC(window);
        HDC dc = CreateCompatibleDC(source);
        HBITMAP canvas = CreateCompatibleBitmap(source, client.right, client.bottom);
        HGDIOBJ previous = SelectObject(dc, canvas);
        BitBlt(dc, 0, 0, client.right, client.bottom, source, 0, 0, SRCCOPY);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) pixels.push_back(GetPixel(dc, x, y));
        SelectObject(dc, previous);
        DeleteObject(canvas);
        DeleteDC(dc);
        ReleaseDC(window, source);
        return pixels;
    }

    testsupport::ScratchFolder m_folder;
    HMODULE m_skin = nullptr;
    SubclassProc m_subclass = nullptr;
    LoadFolderProc m_load = nullptr;
    HWND m_frame = nullptr;
};

TEST_F(SkinDrawing, DrawsTheItemsPictureByButtonState) {
    m_subclass(m_frame, "test.frame");
    // A push-like auto radio button takes BM_SETCHECK, so the checked state can be drawn.
    HWND button = Button("", BS_AUTORADIOBUTTON | BS_PUSHLIKE);
    m_subclass(button, "test.plain");
    struct Case {
        const char* name;
        BOOL checked;
        BOOL enabled;
        COLORREF corner;
    } cases[] = {
        {"normal", FALSE, TRUE, kNormal},
        {"checked", TRUE, TRUE, kChecked},
        {"disabled", FALSE, FALSE, kDisabled},
    };
    // Each case sets both the check and the enabled state, because the previous case's state
    // carries over. The hover cell is not exercised.
    for (const Case& c : cases) {
        SendMessageA(button, BM_SETCHECK, c.checked ? BST_CHECKED : BST_UNCHECKED, 0);
        EnableWindow(button, c.enabled);
        EXPECT_EQ(c.corner, Print(button)[0]) << c.name;
    }
}

// The second byte of 運 (DF 5C) is the byte of '\': a skin folder given without its closing
// separator and a picture named with 運 are both found.
TEST_F(SkinDrawing, ASkinInAFolderAndAPictureNamedWithTrailBytesLikeABackslashIsDrawn) {
    m_folder.WriteFile("海運\\skin\\skin.ini", "[test.plain]\r\nkind=button\r\npicture=海運.bmp\r\nstates=4\r\n");
    m_folder.WriteFile("海運\\skin\\海運.bmp", StatePicture({kNormal, kHover, kChecked, kDisabled}));
    m_load((m_folder.Path() + "海運").c_str());
    HWND button = Button("");
    m_subclass(button, "test.plain");
    EXPECT_EQ(kNormal, Print(button)[0]);
}

TEST_F(SkinDrawing, CaptionComesFromTheSkinElseFromTheControlsText) {
    m_subclass(m_frame, "test.frame");
    // ownText has the text "CD" under an item with no caption. skinCaption has its own text "AB"
    // but an item captioned "CD", so equal pictures show that the skin's caption wins. noText
    // differing shows that a caption is drawn at all.
    HWND ownText = Button("CD");
    HWND skinCaption = Button("AB");
    HWND noText = Button("");
    m_subclass(ownText, "test.plain");
    m_subclass(skinCaption, "test.captioned");
    m_subclass(noText, "test.plain");
    EXPECT_EQ(Print(ownText), Print(skinCaption));
    EXPECT_NE(Print(ownText), Print(noText));
}

TEST_F(SkinDrawing, AnItemTheSkinDoesNotNameKeepsTheControlsOwnLook) {
    // bound names an item the skin lacks. unbound is moved to x 100 so both are visible, and both
    // are compared on screen after the frame is shown without activation and painted.
    HWND bound = Button("");
    HWND unbound = Button("");
    SetWindowPos(unbound, nullptr, 100, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_subclass(bound, "mainframe.btn.somethinglong");
    ShowWindow(m_frame, SW_SHOWNA);
    UpdateWindow(m_frame);
    EXPECT_EQ(OnScreen(unbound), OnScreen(bound));
}

TEST_F(SkinDrawing, AFrameTheSkinDrawsLosesItsSystemCaption) {
    // The caption style comes from CreateWindowExA before any binding.
    EXPECT_TRUE(GetWindowLongPtrA(m_frame, GWL_STYLE) & WS_CAPTION);
    m_subclass(m_frame, "test.frame");
    EXPECT_FALSE(GetWindowLongPtrA(m_frame, GWL_STYLE) & WS_CAPTION);
}

// A small dialog keeps its layout: the band takes the caption's place above the client area,
// moves the window as a caption does, and the client area shows the body colour.
TEST_F(SkinDrawing, AFrameWithABandReservesItAboveTheClientArea) {
    // The sizing border is added so that the test also checks that binding removes it.
    SetWindowLongPtrA(m_frame, GWL_STYLE, GetWindowLongPtrA(m_frame, GWL_STYLE) | WS_THICKFRAME);
    m_subclass(m_frame, "test.band");
    EXPECT_FALSE(GetWindowLongPtrA(m_frame, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME));
    RECT window = {}, client = {};
    GetWindowRect(m_frame, &window);
    GetClientRect(m_frame, &client);
    // The frame takes 1 pixel on the left, right and bottom, and the band 20 pixels on top. So the
    // client area is the window's width minus 2 and its height minus 21, and the client origin
    // sits 20 below the window's top.
    EXPECT_EQ(window.right - window.left - 2, client.right);
    EXPECT_EQ(window.bottom - window.top - 20 - 1, client.bottom);
    POINT origin = {0, 0};
    ClientToScreen(m_frame, &origin);
    EXPECT_EQ(window.top + 20, origin.y);

    struct Case {
        int dy;
        LRESULT hit;
    } cases[] = {{2, HTCAPTION}, {19, HTCAPTION}, {40, HTCLIENT}};   // the client's answer is the control's own
    for (const Case& c : cases) {
        LPARAM at = MAKELPARAM(window.left + 50, window.top + c.dy);
        LRESULT hit = SendMessageA(m_frame, WM_NCHITTEST, 0, at);
        EXPECT_EQ(c.hit == HTCAPTION, hit == HTCAPTION) << c.dy;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    // Erasing into a memory bitmap shows the body colour: test.band's body 00C800 is RGB(0, 200,
    // 0) at the middle of the client area.
    HBITMAP canvas = CreateBitmap(client.right, client.bottom, 1, 32, nullptr);
    HGDIOBJ previous = SelectObject(dc, canvas);
    SendMessageA(m_frame, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(RGB(0, 200, 0), GetPixel(dc, client.right / 2, client.bottom / 2));
    SelectObject(dc, previous);
    DeleteObject(canvas);
    DeleteDC(dc);
}

}  // namespace
