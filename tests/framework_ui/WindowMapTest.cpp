// The window map: created, subclassed and attached windows, temporary wrappers for foreign
// handles, and the end of a window (PostNcDestroy, self-owned objects, destructors).
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Counters shared by reference with a LifeWnd. Each test declares them before the window, so they
// outlive it and its destructor and PostNcDestroy can still write to them.
struct Life {
    int creates = 0;
    int destroys = 0;
    int ncDestroys = 0;
    bool mappedInOnCreate = false;
    bool deleted = false;
};

// Counts each stage of a window's life into its Life; selfOwned makes it delete itself in
// PostNcDestroy, and failCreate makes OnCreate refuse the window.
class LifeWnd : public CWnd {
public:
    explicit LifeWnd(Life& life, bool selfOwned = false, bool failCreate = false)
        : m_life(life), m_selfOwned(selfOwned), m_failCreate(failCreate) {}
    ~LifeWnd() override { m_life.deleted = true; }

    // Checks the map from inside the first handler; returning -1 refuses creation.
    int OnCreate(LPCREATESTRUCTA create) override {
        ++m_life.creates;
        m_life.mappedInOnCreate = FromHandlePermanent(m_hWnd) == this;
        return m_failCreate ? -1 : CWnd::OnCreate(create);
    }
    void OnDestroy() override {
        ++m_life.destroys;
        CWnd::OnDestroy();
    }
    // The last call on the object for its window; after delete this nothing may touch the object.
    void PostNcDestroy() override {
        ++m_life.ncDestroys;
        if (m_selfOwned) delete this;
    }

private:
    Life& m_life;
    bool m_selfOwned;
    bool m_failCreate;
};

// A window class of plain Win32, for windows the framework did not make.
std::vector<UINT> g_rawMessages;
// Answers 9 to any message at WM_APP or above and records it, so a test can tell whether a message
// reached this procedure rather than a framework handler.
LRESULT CALLBACK RawProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_APP) {
        g_rawMessages.push_back(message);
        return 9;
    }
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND CreateRawWindow() {
    // The class is registered once, by the static's initializer; later calls reuse the atom.
    static ATOM atom = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = RawProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "FwUiTestRaw";
        return ::RegisterClassA(&wc);
    }();
    // EXPECT rather than ASSERT, because the gtest ASSERT macros work only in functions returning
    // void.
    EXPECT_NE(0, atom);
    return ::CreateWindowA("FwUiTestRaw", "raw", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                           ::GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

TEST(WindowMap, CreatedWindowIsMappedBeforeItsFirstHandlerRuns) {
    Life life;
    LifeWnd wnd(life);
    ASSERT_TRUE(CreateHiddenWindow(wnd));
    EXPECT_EQ(1, life.creates);
    EXPECT_TRUE(life.mappedInOnCreate);
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(wnd.m_hWnd));
    EXPECT_EQ(&wnd, CWnd::FromHandle(wnd.m_hWnd));
    // The object already holds a window, so a second creation fails.
    EXPECT_FALSE(CreateHiddenWindow(wnd)) << "one object, one window";
}

TEST(WindowMap, DestroyedWindowLeavesTheMapWithOnePostNcDestroy) {
    Life life;
    LifeWnd wnd(life);
    ASSERT_TRUE(CreateHiddenWindow(wnd));
    HWND handle = wnd.m_hWnd;
    ASSERT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(1, life.destroys);
    EXPECT_EQ(1, life.ncDestroys);
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(handle));
    // A second destroy finds no handle and returns false.
    EXPECT_FALSE(wnd.DestroyWindow());
}

TEST(WindowMap, SelfOwnedWindowDeletesItselfAfterItsLastMessage) {
    Life life;
    LifeWnd* wnd = new LifeWnd(life, true);
    ASSERT_TRUE(CreateHiddenWindow(*wnd));
    HWND handle = wnd->m_hWnd;
    ::SendMessageA(handle, WM_CLOSE, 0, 0);   // unhandled: DefWindowProc destroys the window
    // After the send, wnd points at freed memory; only life and handle are read from here on.
    EXPECT_FALSE(::IsWindow(handle));
    EXPECT_EQ(1, life.ncDestroys);
    EXPECT_TRUE(life.deleted);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(handle));
}

TEST(WindowMap, CreationRefusedByOnCreateLeavesNoWindow) {
    Life life;
    LifeWnd wnd(life, false, true);
    // OnCreate returning -1 fails creation, yet PostNcDestroy still runs once and the handle stays
    // null.
    EXPECT_FALSE(CreateHiddenWindow(wnd));
    EXPECT_EQ(1, life.creates);
    EXPECT_EQ(1, life.ncDestroys);
    EXPECT_EQ(nullptr, wnd.m_hWnd);
}

TEST(WindowMap, DestructorDestroysTheWindowItMade) {
    Life life;
    HWND handle = nullptr;
    {
        LifeWnd wnd(life);
        ASSERT_TRUE(CreateHiddenWindow(wnd));
        handle = wnd.m_hWnd;
    }
    // The object's destructor at the end of the block destroyed the window and unmapped its
    // handle.
    EXPECT_FALSE(::IsWindow(handle));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(handle));
}

TEST(WindowMap, ForeignHandleGetsATemporaryWrapperOfItsOwnThread) {
    HWND raw = CreateRawWindow();
    ASSERT_NE(nullptr, raw);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(raw));
    CWnd* wrapper = CWnd::FromHandle(raw);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ(raw, wrapper->m_hWnd);
    // A second lookup on the same thread returns the same temporary wrapper, while a lookup from
    // another thread gets a different one.
    EXPECT_EQ(wrapper, CWnd::FromHandle(raw));
    CWnd* otherThreads = nullptr;
    std::thread([&] { otherThreads = CWnd::FromHandle(raw); }).join();
    EXPECT_NE(wrapper, otherThreads);
    EXPECT_EQ(nullptr, CWnd::FromHandle(nullptr));
    ::DestroyWindow(raw);
}

TEST(WindowMap, SubclassedWindowGoesThroughWindowProcThenItsOwnProcedure) {
    HWND raw = CreateRawWindow();
    ASSERT_NE(nullptr, raw);
    // The list is global and other tests fill it too, so it is cleared first.
    g_rawMessages.clear();
    {
        CWnd wnd;
        ASSERT_TRUE(wnd.SubclassWindow(raw));
        EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(raw));
        wnd.HandleMessage(WM_APP + 1, [](WPARAM, LPARAM) -> LRESULT { return 5; });
        EXPECT_EQ(5, ::SendMessageA(raw, WM_APP + 1, 0, 0));
        EXPECT_EQ(9, ::SendMessageA(raw, WM_APP + 2, 0, 0));   // unhandled: the window's own procedure
        // Only the unhandled message reached RawProc.
        EXPECT_EQ(std::vector<UINT>{WM_APP + 2}, g_rawMessages);

        CWnd second;
        EXPECT_FALSE(second.SubclassWindow(raw)) << "a handle has one object";

        EXPECT_EQ(raw, wnd.UnsubclassWindow());
        // Unsubclassing puts RawProc back as the window procedure.
        EXPECT_EQ(reinterpret_cast<LONG_PTR>(RawProc), ::GetWindowLongPtrA(raw, GWLP_WNDPROC));
        EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(raw));
    }
    EXPECT_TRUE(::IsWindow(raw)) << "a window given back is not destroyed";
    // Now WM_APP + 1 skips the handler that returned 5 and reaches RawProc.
    EXPECT_EQ(9, ::SendMessageA(raw, WM_APP + 1, 0, 0));
    ::DestroyWindow(raw);
}

TEST(WindowMap, AttachMapsAHandleWithoutTakingItsMessages) {
    HWND raw = CreateRawWindow();
    ASSERT_NE(nullptr, raw);
    g_rawMessages.clear();
    {
        CWnd wnd;
        ASSERT_TRUE(wnd.Attach(raw));
        EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(raw));
        wnd.HandleMessage(WM_APP + 1, [](WPARAM, LPARAM) -> LRESULT { return 5; });
        // Attached but not subclassed, the window keeps RawProc, so the handler never runs and 9
        // comes back.
        EXPECT_EQ(9, ::SendMessageA(raw, WM_APP + 1, 0, 0));
        CWnd second;
        EXPECT_FALSE(second.Attach(raw));
        // Detach unmaps the handle and hands it back without destroying the window, as the check
        // after the block shows.
        EXPECT_EQ(raw, wnd.Detach());
        EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(raw));
    }
    EXPECT_TRUE(::IsWindow(raw));
    ::DestroyWindow(raw);
}
