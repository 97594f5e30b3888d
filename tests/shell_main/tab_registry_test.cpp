// The registry of hosted tabs: items by key, each owning its window object and process record.
#include <gtest/gtest.h>

#include "TabCtrlMgr.h"
#include "fw/Wnd.h"
#include "main_test_support.h"
#include "testsupport/ChildProcess.h"

namespace {

// A window object that notes its deletion.
class CountedWnd : public CWnd {
public:
    // Holds a reference to the caller's counter, which must outlive the window object.
    explicit CountedWnd(int& deleted) : m_deleted(deleted) {}
    ~CountedWnd() override { ++m_deleted; }

private:
    int& m_deleted;
};

// Gives the registry its own handle to the child, separate from the one ChildProcess holds, so
// both can wait on or end the same process.
HANDLE DuplicatedHandle(const testsupport::ChildProcess& program) {
    HANDLE copy = nullptr;
    DuplicateHandle(GetCurrentProcess(), program.Handle(), GetCurrentProcess(), &copy, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    return copy;
}

class TabRegistryTest : public ::testing::Test {
protected:
    // The registry is a process-wide singleton: clearing it keeps items from reaching the next
    // test.
    void TearDown() override { CTabCtrlMgr::GetInstance().RemoveAll(); }
};

// Adding under an existing key replaces the item. The first item's window object is deleted once,
// and the count stays 1.
TEST_F(TabRegistryTest, ASecondItemUnderTheSameKeyReplacesTheFirst) {
    CTabCtrlMgr& tabs = CTabCtrlMgr::GetInstance();
    tabs.RemoveAll();
    int deleted = 0;
    tabs.AddTab(1, "quote", new CountedWnd(deleted), "first", nullptr);
    tabs.AddTab(1, "quote", nullptr, "second", nullptr);
    EXPECT_EQ(1, tabs.GetCount());
    ASSERT_NE(nullptr, tabs.Find("quote"));
    EXPECT_EQ("second", std::string(tabs.Find("quote")->name));
    EXPECT_EQ(1, deleted);
}

TEST_F(TabRegistryTest, RemovingAnItemEndsItsProcessAndDeletesItsWindow) {
    CTabCtrlMgr& tabs = CTabCtrlMgr::GetInstance();
    testsupport::ChildProcess first(maintest::Folder() + "shell_main_helper.exe", "-window tab-first");
    testsupport::ChildProcess second(maintest::Folder() + "shell_main_helper.exe", "-window tab-second");
    int deleted = 0;
    HANDLE secondHandle = DuplicatedHandle(second);
    tabs.AddTab(1, "a", new CountedWnd(deleted), "a", new TabProcess(DuplicatedHandle(first)));
    tabs.AddTab(1, "b", nullptr, "b", new TabProcess(secondHandle));

    // Matching is by handle value, so the exact duplicate given to the second record is passed.
    tabs.RemoveByProcess(secondHandle);
    EXPECT_TRUE(second.WaitForExit(10000));
    EXPECT_EQ(nullptr, tabs.Find("b"));
    // Removing one item's process must leave the other's running.
    EXPECT_TRUE(first.Running());

    tabs.Remove("a");
    EXPECT_TRUE(first.WaitForExit(10000));
    EXPECT_EQ(1, deleted);
    EXPECT_EQ(0, tabs.GetCount());
    tabs.RemoveAll();   // a second run finds nothing
    EXPECT_EQ(1, deleted);
}

}  // namespace
