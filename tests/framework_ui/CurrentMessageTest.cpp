// The message a window procedure is handling: Default passes it on after nested messages, and
// nothing writes into a window object that its own handler destroyed and deleted.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

namespace {

const UINT kDestroyYourself = WM_APP + 5;
const UINT kNested = WM_APP + 6;
const unsigned char kFreedByte = 0xDD;

// One object at a time lives in this slot; deleting it fills the slot with kFreedByte and keeps
// it, so that a later write into the freed object shows.
alignas(16) unsigned char g_slot[1024];
size_t g_slotSize = 0;
bool g_slotDeleted = false;

bool SlotUntouchedSinceDelete() {
    for (size_t i = 0; i < g_slotSize; ++i)
        if (g_slot[i] != kFreedByte) return false;
    return true;
}

class SelfDeletingWnd : public CWnd {
public:
    static void* operator new(size_t size) {
        if (size > sizeof g_slot) throw std::bad_alloc();
        g_slotSize = size;
        g_slotDeleted = false;
        return g_slot;
    }
    static void operator delete(void*) {
        std::memset(g_slot, kFreedByte, g_slotSize);
        g_slotDeleted = true;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kDestroyYourself) {
            DestroyWindow();   // this object is gone when it returns
            return 42;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override { delete this; }
};

TEST(CurrentMessageTest, WindowDeletedByItsOwnHandlerIsNotWrittenAfterwards) {
    SelfDeletingWnd* wnd = new SelfDeletingWnd;
    ASSERT_TRUE(CreateHiddenWindow(*wnd));
    HWND handle = wnd->m_hWnd;

    EXPECT_EQ(42, ::SendMessageA(handle, kDestroyYourself, 0, 0));
    EXPECT_FALSE(::IsWindow(handle));
    ASSERT_TRUE(g_slotDeleted);
    EXPECT_TRUE(SlotUntouchedSinceDelete());
}

TEST(CurrentMessageTest, DefaultPassesOnTheOuterMessageAfterANestedOne) {
    CWnd wnd;
    ASSERT_TRUE(CreateHiddenWindow(wnd, "before"));
    int nested = 0;
    wnd.HandleMessage(kNested, [&](WPARAM, LPARAM) -> LRESULT {
        ++nested;
        return 0;
    });
    wnd.HandleMessage(WM_SETTEXT, [&](WPARAM, LPARAM) -> LRESULT {
        wnd.SendMessage(kNested);
        return wnd.Default();   // the text message, not the nested one
    });

    wnd.SetWindowText("after");

    EXPECT_EQ(1, nested);
    EXPECT_STREQ("after", wnd.GetWindowText());
    wnd.DestroyWindow();
}

}  // namespace
