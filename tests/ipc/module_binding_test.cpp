// Binding the IPC module by name: what a missing library or entry point gives, calls without a
// module, and initialising at most once.
#include <gtest/gtest.h>

#include <testsupport/Files.h>
#include <testsupport/ScratchFolder.h>

#include "IPCLibrary.h"
#include "standin_module.h"

namespace {

std::string Line(const char* text) { return std::string(text) + "\n"; }

// Checks that a library without a usable module refuses every call with -1, Uninitialize being the
// one exception.
void ExpectEveryCallRefused(CIPCLibrary& library) {
    int server = 0;
    char name[128];
    EXPECT_EQ(-1, library.Initialize(GetCurrentProcessId(), 8));
    EXPECT_EQ(1, library.Uninitialize()) << "not initialised: the module is not asked";
    EXPECT_EQ(-1, library.CreateServer(&server));
    EXPECT_EQ(-1, library.DestroyServer(1));
    EXPECT_EQ(-1, library.StartServer(1));
    EXPECT_EQ(-1, library.StopServer(1));
    EXPECT_EQ(-1, library.GetServerName(1, name, sizeof name));
    EXPECT_EQ(-1, library.SetIPCCallBack(1, nullptr));
    EXPECT_EQ(-1, library.SetCustomData(1, nullptr));
    EXPECT_EQ(-1, library.SendData(1, "x", 1));
    EXPECT_EQ(-1, library.BroadcastData(1, 0, 0));
    EXPECT_EQ(-1, library.SendDataEx(1, 0, 0, 0));
}

TEST(IpcModuleBinding, LooksForTheModuleInTheProgramFolder) {
    EXPECT_STREQ((testsupport::ProgramFolder() + "Ipcorn.dll").c_str(), CIPCLibrary::GetDefaultPath());
}

// The scratch folder is empty, so Load cannot find the file.
TEST(IpcModuleBinding, GivesMinusOneForAMissingLibrary) {
    testsupport::ScratchFolder folder;
    CIPCLibrary library;
    EXPECT_EQ(-1, library.Load((folder.Path() + "Ipcorn.dll").c_str()));
    EXPECT_FALSE(library.IsLoaded());
    ExpectEveryCallRefused(library);
}

// The partial module lacks an entry point. Load gives -2 and frees the library, and the refused
// calls show that no entry point is kept.
TEST(IpcModuleBinding, GivesMinusTwoAndKeepsNothingWhenAnEntryPointIsMissing) {
    std::string partial = testsupport::ProgramFolder() + "ipc_partial_module.dll";
    CIPCLibrary library;
    EXPECT_EQ(-2, library.Load(partial.c_str()));
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(nullptr, GetModuleHandleA(partial.c_str())) << "the library was freed";
    ExpectEveryCallRefused(library);
}

// A failed load leaves nothing that blocks the next Load. After Unload returns 0, the library
// again refuses every call.
TEST(IpcModuleBinding, ReplacesAFailedLoadWithAGoodOne) {
    CIPCLibrary library;
    ASSERT_EQ(-2, library.Load((testsupport::ProgramFolder() + "ipc_partial_module.dll").c_str()));
    ASSERT_EQ(0, library.Load(ipctest::StandInPath().c_str()));
    EXPECT_TRUE(library.IsLoaded());
    EXPECT_EQ(0, library.Unload());
    EXPECT_FALSE(library.IsLoaded());
    ExpectEveryCallRefused(library);
}

TEST(IpcModuleBinding, InitialisesOnceAndUninitialisesOnce) {
    ipctest::StandInModule module;
    ASSERT_TRUE(module.Ready());
    module.ClearCallLog();
    {
        CIPCLibrary library;
        ASSERT_EQ(0, library.Load(ipctest::StandInPath().c_str()));
        EXPECT_EQ(0, library.Initialize(1234, 8));
        EXPECT_TRUE(library.IsInitialized());
        // A second Initialize gives 1 and, as the log shows, does not reach the module. The same
        // holds for a second Uninitialize.
        EXPECT_EQ(1, library.Initialize(1234, 8));
        EXPECT_EQ(0, library.Uninitialize());
        EXPECT_EQ(1, library.Uninitialize());
        EXPECT_EQ(0, library.Initialize(1234, 8));
    }  // destroyed while initialised
    // The log holds four calls in all. The last Uninitialize comes from the destructor, because
    // the library was still initialised when destroyed.
    EXPECT_EQ(Line("IPC_S_Initialize 1234 8") + Line("IPC_S_Uninitialize") + Line("IPC_S_Initialize 1234 8") +
                  Line("IPC_S_Uninitialize"),
              module.CallLog());
}

TEST(IpcModuleBinding, LeavesTheFlagClearWhenInitialisingFails) {
    ipctest::StandInModule module;
    ASSERT_TRUE(module.Ready());
    CIPCLibrary library;
    ASSERT_EQ(0, library.Load(ipctest::StandInPath().c_str()));
    module.SetFailure("IPC_S_Initialize");
    EXPECT_GT(0, library.Initialize(GetCurrentProcessId(), 8));
    EXPECT_FALSE(library.IsInitialized());
    module.SetFailure(nullptr);
    EXPECT_EQ(0, library.Initialize(GetCurrentProcessId(), 8));
}

TEST(IpcModuleBinding, UninitialisesBeforeUnloading) {
    ipctest::StandInModule module;
    ASSERT_TRUE(module.Ready());
    CIPCLibrary library;
    ASSERT_EQ(0, library.Load(ipctest::StandInPath().c_str()));
    ASSERT_EQ(0, library.Initialize(GetCurrentProcessId(), 8));
    module.ClearCallLog();
    // Loading while initialised first uninitialises the old module. The log holds exactly that one
    // call, and no Initialize follows.
    EXPECT_EQ(0, library.Load(ipctest::StandInPath().c_str())) << "a second load starts from scratch";
    EXPECT_FALSE(library.IsInitialized());
    EXPECT_EQ(Line("IPC_S_Uninitialize"), module.CallLog());
}

}  // namespace
