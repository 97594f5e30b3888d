// The ground every module stands on: the Chinese code page, GBK literals and a
// window that receives a registered message through the message loop.
#include <windows.h>
#include <gtest/gtest.h>
#include <cstring>

TEST(Harness, AnsiCodePageIsChinese) {
    // The GBK literal tests below all depend on this code page being the active one.
    EXPECT_EQ(936u, GetACP());
}

TEST(Harness, ChineseLiteralIsGbkBytes) {
    const char* text = "中文";
    const unsigned char gbk[] = {0xD6, 0xD0, 0xCE, 0xC4};
    // strlen counts bytes, so the two-character literal has to be four bytes long.
    ASSERT_EQ(sizeof gbk, std::strlen(text));
    EXPECT_EQ(0, std::memcmp(text, gbk, sizeof gbk));
}

TEST(Harness, ChineseLiteralWidensThroughTheAnsiCodePage) {
    wchar_t wide[8] = {};
    // With a length of -1 the terminating zero is converted too, so two characters give a count of
    // 3.
    ASSERT_EQ(3, MultiByteToWideChar(CP_ACP, 0, "中文", -1, wide, 8));
    EXPECT_EQ(0x4E2D, wide[0]);
    EXPECT_EQ(0x6587, wide[1]);
}

namespace {
UINT g_registered;
WPARAM g_received = 0;

// Records the wParam of the registered message and ends the loop with PostQuitMessage; every other
// message goes to DefWindowProcA.
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == g_registered) {
        g_received = wp;
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}
}  // namespace

TEST(Harness, RegisteredMessageReachesTheWindow) {
    g_registered = RegisterWindowMessageA("{45C81975-C3E0-48e3-89CC-55A11531156F}");
    ASSERT_NE(0u, g_registered);
    // Registering the same string again returns the same message number.
    EXPECT_EQ(g_registered, RegisterWindowMessageA("{45C81975-C3E0-48e3-89CC-55A11531156F}"));

    WNDCLASSA wc = {};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "HarnessWindow";
    ASSERT_NE(0, RegisterClassA(&wc));
    HWND hwnd = CreateWindowA("HarnessWindow", "测试", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                              nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, hwnd);

    ASSERT_TRUE(PostMessageA(hwnd, g_registered, 4011, 0));
    SetTimer(hwnd, 1, 5000, nullptr);  // a lost message ends the loop instead of hanging the test
    MSG msg;
    // GetMessageA returns 0 for the WM_QUIT from RecordingProc and -1 on error, and either one
    // ends the loop.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER) break;
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(4011u, g_received);

    char title[16] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    // Read back through the ANSI API, the title keeps its GBK bytes.
    EXPECT_STREQ("测试", title);
    DestroyWindow(hwnd);
}
