// The push pop-ups: buttons by kind, one notice at a time, and what the buttons do.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <set>

#include "ManagerNames.h"
#include "PushPopups.h"
#include "manager_fixture.h"
#include "testsupport/Files.h"

namespace {

// Tests of the push pop-ups that the process-wide CAutoPushMsgMgr owns. The fixture empties the
// manager's queue, gives it a CommandWindow as owner, and tests the dialog it creates. Notices
// added with AddPushmsg wait in the queue. The manager's thread then asks the main dialog for
// SMC_NEXT_PUSH_MSG, and the dialog answers with ShowNext, so one notice shows at a time. Two
// helpers watch and disturb that hand-over: one lists the threads begun in the manager's module,
// and one makes posts of the queued command fail through this program's import table.
std::string TextOf(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

class PopupTest : public kitharntest::ManagerTest {
protected:
    // The manager outlives each test, so TakeQueued first drops any notices an earlier test left
    // behind.
    void SetUp() override {
        ManagerTest::SetUp();
        StartCore();
        Core()->SetMainWindow(window.Handle());
        CAutoPushMsgMgr& manager = CAutoPushMsgMgr::GetInstance();
        manager.TakeQueued();
        // SetOwner creates the pop-up window, which every test here works with.
        manager.SetOwner(CWnd::FromHandle(window.Handle()));
        ASSERT_NE(nullptr, manager.Window());
        popup = manager.Window();
    }
    void TearDown() override {
        // The pop-up is closed so the next test starts without it showing.
        popup->ClosePopup(false);
        ManagerTest::TearDown();
    }
    // Controls are looked up by dialog id; the cases below show 1013 carrying the OK texts and
    // 1014 the cancel texts.
    HWND Button(int id) { return GetDlgItem(popup->m_hWnd, id); }
    // Shown, whatever the hidden pop-up itself is.
    static bool Shown(HWND control) { return (GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE) != 0; }

    kitharntest::CommandWindow window;
    CAutoPushMsgDlg* popup = nullptr;
};

TEST_F(PopupTest, EachKindShowsItsButtons) {
    struct Case {
        int kind;
        const char* ok;       // nullptr: hidden
        const char* cancel;
    } cases[] = {{1, "确定", "取消"}, {2, "升级", "取消"}, {3, nullptr, nullptr}, {4, "马上安装", "知道了"},
                 {5, "马上升级", "知道了"}, {6, "马上运行", "知道了"}, {7, nullptr, "知道了"}, {8, "浏览网站", "暂不升级"},
                 {9, nullptr, nullptr}};
    // Kinds 3 and 9 hide both buttons, and kind 7 keeps only cancel. The caption is checked only
    // for kinds up to 8.
    for (const Case& c : cases) {
        popup->SetMessage(PopupRecord{3, "标题" + std::to_string(c.kind), "内容", c.kind, 5});
        EXPECT_EQ(c.ok != nullptr, Shown(Button(1013))) << c.kind;
        EXPECT_EQ(c.cancel != nullptr, Shown(Button(1014))) << c.kind;
        if (c.ok) { EXPECT_EQ(c.ok, TextOf(Button(1013))) << c.kind; }
        if (c.cancel) { EXPECT_EQ(c.cancel, TextOf(Button(1014))) << c.kind; }
        if (c.kind <= 8) { EXPECT_EQ("标题" + std::to_string(c.kind), TextOf(popup->m_hWnd)); }
    }
    // Kind 9 comes last and leaves the caption that kind 8 set.
    EXPECT_EQ("标题8", TextOf(popup->m_hWnd)) << "another kind keeps the previous caption";
}

TEST_F(PopupTest, ShowsOneNoticeAtATime) {
    CAutoPushMsgMgr& manager = CAutoPushMsgMgr::GetInstance();
    manager.AddPushmsg(PopupRecord{0, "第一", "一", 4, 5});
    manager.AddPushmsg(PopupRecord{0, "第二", "二", 5, 5});
    // Only the first notice is shown; TakeQueued then returns, and removes, the one still waiting.
    manager.ShowNext();
    EXPECT_EQ("第一", TextOf(popup->m_hWnd));
    EXPECT_EQ(4, manager.ShownKind());
    std::vector<PopupRecord> waiting = manager.TakeQueued();
    ASSERT_EQ(1u, waiting.size());
    EXPECT_EQ("第二", waiting[0].caption);
}

// The threads of this process that began in the module that holds the pop-up manager: Wine
// starts and ends threads of its own at any time, but never there.
std::set<DWORD> ThreadsStartedInTheManagersModule() {
    // NtQueryInformationThread is loaded by name from ntdll, since it is not called through an
    // import.
    typedef LONG(WINAPI * QueryThread)(HANDLE, int, void*, ULONG, ULONG*);
    const int kStartAddress = 9;   // ThreadQuerySetWin32StartAddress
    QueryThread query = reinterpret_cast<QueryThread>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationThread")));
    HMODULE module = nullptr;
    // The module is found from the address of GetInstance, without taking a reference.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<const char*>(&CAutoPushMsgMgr::GetInstance), &module);
    std::set<DWORD> threads;
    // If either lookup fails, the set stays empty.
    if (!query || !module) return threads;
    const char* begin = reinterpret_cast<const char*>(module);
    const IMAGE_NT_HEADERS* headers =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(begin + reinterpret_cast<const IMAGE_DOS_HEADER*>(begin)->e_lfanew);
    // SizeOfImage from the module's headers bounds the half-open range [begin, end) of the loaded
    // image.
    const char* end = begin + headers->OptionalHeader.SizeOfImage;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry;
    entry.dwSize = sizeof entry;
    // The snapshot lists threads of every process, so only this process's threads are opened and
    // asked for their start address.
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != GetCurrentProcessId()) continue;
        HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID);
        if (!thread) continue;
        const char* start = nullptr;
        if (query(thread, kStartAddress, &start, sizeof start, nullptr) == 0 && start >= begin && start < end)
            threads.insert(entry.th32ThreadID);
        CloseHandle(thread);
    }
    CloseHandle(snapshot);
    return threads;
}

bool NextNoticeAsked(kitharntest::CommandWindow& window) {
    // Commands returns everything recorded so far, so once a request has arrived, this stays true.
    for (const auto& command : window.Commands(20)) {
        if (command.first == SMC_NEXT_PUSH_MSG) return true;
    }
    return false;
}

TEST_F(PopupTest, ANoticeThatCannotBeHandedOverWaitsWithoutStoppingThePopups) {
    CAutoPushMsgMgr& manager = CAutoPushMsgMgr::GetInstance();
    // The handle of a window that has already been destroyed makes each hand-over to the main
    // window fail.
    HWND gone = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    Core()->SetMainWindow(gone);
    manager.AddPushmsg(PopupRecord{4, "安装提示", "新", 4, 5});
    Sleep(2500);   // the manager's thread has tried at least once
    Core()->SetMainWindow(window.Handle());
    // After the real window is restored, the manager's thread must retry on its own and ask within
    // 30 s.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return NextNoticeAsked(window); }, 30000));
    manager.ShowNext();
    // The notice stayed queued through the failures and is shown once asked for.
    EXPECT_EQ("安装提示", TextOf(popup->m_hWnd));
}

// Makes this program's posts of the manager's command message fail, as posts to a full message
// queue do (Wine's queues take any number, so the program's import of PostMessageA is replaced).
class FailingCommandPosts {
public:
    explicit FailingCommandPosts(int failures) {
        // The count is set before the slot is patched, because the manager's thread may post at
        // any moment; it is atomic for that reason.
        s_failuresLeft = failures;
        m_slot = ImportSlot("user32.dll", "PostMessageA");
        // If PostMessageA is not found among this program's imports, nothing is patched, Installed
        // answers false, and the destructor leaves the slot alone.
        if (!m_slot) return;
        s_post = reinterpret_cast<PostFunction>(*m_slot);
        Replace(reinterpret_cast<void*>(&FailingPost));
    }
    ~FailingCommandPosts() {
        if (m_slot) Replace(reinterpret_cast<void*>(s_post));
    }
    bool Installed() const { return m_slot != nullptr; }
    static int FailuresLeft() { return s_failuresLeft; }

private:
    typedef BOOL(WINAPI* PostFunction)(HWND, UINT, WPARAM, LPARAM);

    static BOOL WINAPI FailingPost(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Only the queued-command message fails, and only as many times as asked; every other post
        // goes to the saved original.
        if (message == WMU_SOFTWARE_MANAGER_QUEUED && s_failuresLeft > 0) {
            --s_failuresLeft;
            SetLastError(ERROR_NOT_ENOUGH_QUOTA);
            return FALSE;
        }
        return s_post(window, message, wParam, lParam);
    }

    // The import address slot of dll!function in this program's import table.
    static void** ImportSlot(const char* dll, const char* function) {
        BYTE* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
        const IMAGE_NT_HEADERS* headers =
            reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (auto* module = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); module->Name;
             ++module) {
            if (lstrcmpiA(reinterpret_cast<const char*>(base + module->Name), dll) != 0) continue;
            auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
            auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
            for (; names->u1.AddressOfData; ++names, ++slots) {
                // Imports by ordinal carry no name to compare, so they are skipped.
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
                auto* named = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
                if (strcmp(reinterpret_cast<const char*>(named->Name), function) == 0)
                    return reinterpret_cast<void**>(&slots->u1.Function);
            }
        }
        return nullptr;
    }

    void Replace(void* function) {
        DWORD old = 0;
        // The import slot may be read-only, so it is made writable for the single store, and then
        // its old protection is restored.
        VirtualProtect(m_slot, sizeof *m_slot, PAGE_READWRITE, &old);
        *m_slot = function;
        VirtualProtect(m_slot, sizeof *m_slot, old, &old);
    }

    void** m_slot = nullptr;
    static std::atomic<int> s_failuresLeft;
    static PostFunction s_post;
};
std::atomic<int> FailingCommandPosts::s_failuresLeft{0};
FailingCommandPosts::PostFunction FailingCommandPosts::s_post = nullptr;

// One post is made to fail while two notices are queued. The test then checks that the retry alone
// hands over the first notice and that the second still waits.
TEST_F(PopupTest, AHandOverWhosePostFailedIsNotShownByALaterOne) {
    CAutoPushMsgMgr& manager = CAutoPushMsgMgr::GetInstance();
    std::vector<std::pair<int, LPARAM>> commands;
    {
        // The patch lives only in this block, so PostMessageA is restored before the commands are
        // replayed.
        FailingCommandPosts failing(1);
        ASSERT_TRUE(failing.Installed());
        manager.AddPushmsg(PopupRecord{4, "第一", "一", 4, 5});
        manager.AddPushmsg(PopupRecord{5, "第二", "二", 5, 5});
        // The first hand-over fails; the manager's thread tries again and that one gets through.
        ASSERT_TRUE(testsupport::WaitUntil(
            [&] { return FailingCommandPosts::FailuresLeft() == 0 && NextNoticeAsked(window); }, 15000));
        // A longer pump collects any request that arrives late, so a duplicate would be counted.
        commands = window.Commands(200);
    }
    // The main dialog shows a notice for every command it drains.
    int asked = 0;
    // For each request the main dialog would drain, ShowNext is called, as that dialog does.
    for (const auto& command : commands) {
        if (command.first != SMC_NEXT_PUSH_MSG) continue;
        ++asked;
        manager.ShowNext();
    }
    EXPECT_EQ(1, asked) << "one notice handed over";
    EXPECT_EQ("第一", TextOf(popup->m_hWnd));
    std::vector<PopupRecord> waiting = manager.TakeQueued();
    ASSERT_EQ(1u, waiting.size()) << "the second notice waits for the first to close";
    EXPECT_EQ("第二", waiting[0].caption);
}

// Close must end the manager's thread and empty its queue. A later SetOwner must start the thread
// again, so new notices are handed over.
TEST_F(PopupTest, CloseEndsTheThreadAndItsEventsAndTheNextOwnerStartsThemAgain) {
    CAutoPushMsgMgr& manager = CAutoPushMsgMgr::GetInstance();
    manager.AddPushmsg(PopupRecord{4, "安装提示", "新", 4, 5});
    const std::set<DWORD> before = ThreadsStartedInTheManagersModule();
    manager.Close();
    const std::set<DWORD> after = ThreadsStartedInTheManagersModule();
    // The set after Close may only lose threads; the size check requires that exactly one has
    // gone.
    EXPECT_TRUE(std::includes(before.begin(), before.end(), after.begin(), after.end()));
    EXPECT_EQ(before.size() - 1, after.size()) << "the manager's thread has ended (its events are closed with it)";
    EXPECT_TRUE(manager.TakeQueued().empty());

    manager.SetOwner(CWnd::FromHandle(window.Handle()));
    manager.AddPushmsg(PopupRecord{5, "升级提示", "新", 5, 5});
    EXPECT_TRUE(testsupport::WaitUntil([&] { return NextNoticeAsked(window); }, 30000));
}

TEST_F(PopupTest, ButtonsLeadToTheManagersCommands) {
    // OK on kind 1 hands over SMC_RUN_OR_UPGRADE with 0.
    popup->SetMessage(PopupRecord{0, "提示升级", "下载完成", 1, 5});
    SendMessageA(popup->m_hWnd, WM_COMMAND, IDOK, 0);
    EXPECT_EQ((std::vector<std::pair<int, LPARAM>>{{SMC_RUN_OR_UPGRADE, 0}}), window.Commands());

    // Cancel on kind 8 hands over SMC_EXIT with 1 and logs the refusal. The list also holds the
    // earlier command because Commands accumulates.
    popup->SetMessage(PopupRecord{0, "强制升级错误", "错误", 8, 5});
    SendMessageA(popup->m_hWnd, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ((std::vector<std::pair<int, LPARAM>>{{SMC_RUN_OR_UPGRADE, 0}, {SMC_EXIT, 1}}), window.Commands());
    EXPECT_NE(std::string::npos, LogText().find("用户操作[暂不升级]，取消强制升级."));

    popup->SetMessage(PopupRecord{4, "安装提示", "新", 4, 5});
    SendMessageA(popup->m_hWnd, WM_COMMAND, IDCANCEL, 0);
    // The count stays at the two earlier commands, so cancel on kind 4 hands nothing over.
    EXPECT_EQ(2u, window.Commands().size()) << "知道了 only closes it";
}

}  // namespace
