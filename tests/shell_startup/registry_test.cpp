// The registry and plug-in loader as other modules reach them: through the host's exports and
// the host binding, with test plug-ins that record their calls.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostBinding.h"
#include "TestHost.h"
#include "TestService.h"
#include <testsupport/OutsizedXml.h>
#include <testsupport/ScratchFolder.h>
#include <testsupport/Files.h>

namespace {

// Calls recorded in order, as testhost::TakeCalls returns them; tests compare the whole list, so
// both order and count matter.
typedef std::vector<std::string> Calls;

// The plug-in manager reached through testhost::Plugins() keeps plug-ins loaded between lookups,
// so each test starts and ends with every plug-in unloaded and the record drained; otherwise an
// InitEntity from an earlier test would still be in the record.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // FreePlugin comes before TakeCalls because unloading itself records UninitEntity calls,
        // and the drain must discard those too.
        testhost::Plugins().FreePlugin();
        testhost::TakeCalls();
    }
    void TearDown() override {
        testhost::Plugins().FreePlugin();
        testhost::TakeCalls();
    }
};

// Only valid for objects that the test plug-ins hand out; the cast is not checked.
ITestService* Service(void* object) { return static_cast<ITestService*>(object); }

// The name is split at the first dot only: module "PlugAlpha", object name "b.c" passed on whole,
// with "p1" as the parameter; InitEntity runs before the first GetServiceObject.
TEST_F(RegistryTest, DottedNameLoadsModuleBeforeFirstDotAndAsksForTheRest) {
    ITestService* service = Service(HostGetObject("PlugAlpha.b.c", "p1"));
    ASSERT_NE(service, nullptr);
    EXPECT_STREQ(service->PluginName(), "PlugAlpha");
    EXPECT_STREQ(service->LastObjectName(), "b.c");
    EXPECT_STREQ(service->LastParam(), "p1");
    EXPECT_EQ(testhost::TakeCalls(), (Calls{"PlugAlpha.InitEntity", "PlugAlpha.GetServiceObject(b.c,p1)"}));
}

// InitEntity is recorded once across two lookups, but GetServiceObject runs each time, so the host
// does not cache the returned object.
TEST_F(RegistryTest, SecondLookupInitialisesOnceAndAsksAgain) {
    EXPECT_NE(HostGetObject("PlugAlpha.QuoteConfig", ""), nullptr);
    EXPECT_NE(HostGetObject("PlugAlpha.QuoteConfig", ""), nullptr);
    EXPECT_EQ(testhost::TakeCalls(), (Calls{"PlugAlpha.InitEntity", "PlugAlpha.GetServiceObject(QuoteConfig,)",
                                            "PlugAlpha.GetServiceObject(QuoteConfig,)"}));
}

TEST_F(RegistryTest, MissingModuleEntryPointOrObjectGivesNull) {
    struct Case {
        const char* name;
        Calls calls;
    };
    // An unknown module records nothing. PlugNoService is loaded and initialised but has no
    // service entry point, so nothing is asked. PlugAlpha is asked and answers null. ".Thing" has
    // an empty module name, so nothing is loaded.
    const Case cases[] = {
        {"NoSuchModule.Thing", {}},
        {"PlugNoService.Thing", {"PlugNoService.InitEntity"}},  // stays loaded and initialised
        {"PlugAlpha.Missing", {"PlugAlpha.InitEntity", "PlugAlpha.GetServiceObject(Missing,)"}},
        {".Thing", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HostGetObject(c.name, ""), nullptr) << c.name;
        EXPECT_EQ(testhost::TakeCalls(), c.calls) << c.name;
        // Unloading after each case makes the next case record its own InitEntity again.
        testhost::Plugins().FreePlugin();
        testhost::TakeCalls();
    }
}

TEST_F(RegistryTest, MissingPluginIsNotRememberedSoALaterCallLoadsIt) {
    const std::string late = testhost::Folder() + "PlugLate.dll";
    // The file is removed first so that the first lookup fails; the copy then makes the second
    // lookup succeed, which shows the failure was not cached. PluginName reports "PlugGamma"
    // because the copy holds PlugGamma's code.
    DeleteFileA(late.c_str());
    EXPECT_EQ(HostGetObject("PlugLate.Thing", ""), nullptr);
    ASSERT_TRUE(CopyFileA((testhost::Folder() + "PlugGamma.dll").c_str(), late.c_str(), FALSE));
    ITestService* service = Service(HostGetObject("PlugLate.Thing", ""));
    ASSERT_NE(service, nullptr);
    EXPECT_STREQ(service->PluginName(), "PlugGamma");
    // Unloading comes first because Windows will not delete the file of a loaded module.
    testhost::Plugins().FreePlugin();
    DeleteFileA(late.c_str());
}

// Loaded as Beta, Alpha, Gamma; UninitEntity must come as Gamma, Alpha, Beta. The drain at 87
// drops the InitEntity records, and GetModuleHandleA returning null shows that each DLL was really
// freed.
TEST_F(RegistryTest, PluginsAreUnloadedInReverseOrderAfterUninitEntity) {
    ASSERT_NE(HostGetObject("PlugBeta.x", ""), nullptr);
    ASSERT_NE(HostGetObject("PlugAlpha.x", ""), nullptr);
    ASSERT_NE(HostGetObject("PlugGamma.x", ""), nullptr);
    testhost::TakeCalls();
    testhost::Plugins().FreePlugin();
    EXPECT_EQ(testhost::TakeCalls(),
              (Calls{"PlugGamma.UninitEntity", "PlugAlpha.UninitEntity", "PlugBeta.UninitEntity"}));
    for (const char* file : {"PlugAlpha.dll", "PlugBeta.dll", "PlugGamma.dll"})
        EXPECT_EQ(GetModuleHandleA((testhost::Folder() + file).c_str()), nullptr) << file;
}

TEST_F(RegistryTest, PluginReachesAnotherPluginThroughTheHostBinding) {
    // PlugAlpha's Relay object looks up its parameter as a dotted name through the host binding,
    // so the object comes from PlugBeta with object name "Wanted".
    ITestService* service = Service(HostGetObject("PlugAlpha.Relay", "PlugBeta.Wanted"));
    ASSERT_NE(service, nullptr);
    EXPECT_STREQ(service->PluginName(), "PlugBeta");
    EXPECT_STREQ(service->LastObjectName(), "Wanted");
}

TEST_F(RegistryTest, EntityCallsReachThePluginNamedBeforeTheFirstDot) {
    CModulePluginMgr& plugins = testhost::Plugins();
    // GetEntityInstance strips the module name ("Entity.One") and passes 41 through; PlugAlpha
    // answers 42. OnMenuMessage passes the full name. PlugNoService is loaded but answers 0.
    // OnFrameNotify(7) is recorded only by PlugAlpha, although PlugNoService is loaded too.
    EXPECT_EQ(plugins.GetEntityInstance("PlugAlpha.Entity.One", 41), 42);
    plugins.OnMenuMessage("PlugAlpha.Menu.Cmd");
    EXPECT_EQ(plugins.GetEntityInstance("PlugNoService.Entity", 41), 0);
    EXPECT_EQ(plugins.OnFrameNotify(7), 1);
    EXPECT_EQ(testhost::TakeCalls(),
              (Calls{"PlugAlpha.InitEntity", "PlugAlpha.GetEntityInstance(Entity.One,41)",
                     "PlugAlpha.OnMenuMessage(PlugAlpha.Menu.Cmd)", "PlugNoService.InitEntity",
                     "PlugAlpha.OnFrameNotify(7)"}));
}

TEST_F(RegistryTest, ModuleHandleExportLoadsOnceFromTheProgramFolder) {
    // The second call returns the same handle, and an unknown file gives null; nothing is recorded
    // because no InitEntity runs.
    HMODULE first = HostGetModuleHandle("PlugGamma.dll");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(HostGetModuleHandle("PlugGamma.dll"), first);
    EXPECT_EQ(HostGetModuleHandle("NoSuchModule.dll"), nullptr);
    // A module loaded this way is no plug-in: it is not initialised.
    EXPECT_TRUE(testhost::TakeCalls().empty());
}

// A layout deeper or wider than any real one is refused before the parser sees it, on any thread:
// none of the plug-ins it names is loaded.
TEST_F(RegistryTest, ALayoutDeeperOrWiderThanAnyRealOneLoadsNoPlugin) {
    // For each outsized case, the layout names PlugAlpha.dll and "{deep}" is expanded inside the
    // root. c.loads decides whether LoadLayout returns TRUE and whether InitEntity is recorded,
    // and each pass unloads and drains before the next one.
    testsupport::ScratchFolder scratch("layout");
    for (const testsupport::Outsized& c : testsupport::OutsizedCases()) {
        const std::string path = scratch.WriteFile(
            "layout.xml", testsupport::OutsizedXml("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<SysConfig>"
                                                   "<InitLoadPlugin><Item name=\"PlugAlpha.dll\"/></InitLoadPlugin>"
                                                   "{deep}</SysConfig>\n",
                                                   1, c));
        testsupport::OnWorkerThenHere([&] {
            SCOPED_TRACE(c.What());
            EXPECT_EQ(c.loads ? TRUE : FALSE, testhost::Plugins().LoadLayout(path.c_str()));
            EXPECT_EQ(c.loads ? Calls{"PlugAlpha.InitEntity"} : Calls{}, testhost::TakeCalls());
            testhost::Plugins().FreePlugin();
            testhost::TakeCalls();
        });
    }
}

TEST(HostBindingTest, FindsTheRunningTavlenExe) {
    // The binding must resolve to the running executable's own module.
    EXPECT_EQ(GetHostModule(), GetModuleHandleA(nullptr));
}

// A plug-in found in several search folders is taken from the first of: the folder itself,
// trade\, quote\, information\, eQS\.
TEST(ModuleLoaderTest, TakesTheFirstSearchFolderThatHoldsALoadableFile) {
    struct Case {
        const char* file;
        std::vector<std::string> placedIn;  // "" is the folder itself; "!" prefix: a file that cannot load
        const char* expected;               // folder it is loaded from; NULL: not loaded
    };
    const Case cases[] = {
        {"OrderA.dll", {"trade\\", ""}, ""},
        {"OrderB.dll", {"eQS\\", "quote\\"}, "quote\\"},
        {"OrderC.dll", {"information\\"}, "information\\"},
        {"OrderD.dll", {"eQS\\"}, "eQS\\"},
        {"OrderE.dll", {"!", "trade\\"}, "trade\\"},
        {"OrderF.dll", {}, nullptr},
    };
    testsupport::ScratchFolder scratch;
    for (const Case& c : cases) {
        for (const std::string& place : c.placedIn) {
            // A text file under the module's name at the top of the folder, which LoadLibrary
            // cannot load.
            if (place == "!") {
                testsupport::WriteWholeFile(scratch.Path() + c.file, "not a module");
                continue;
            }
            std::string folder = scratch.MakeFolder(place);
            ASSERT_TRUE(CopyFileA((testhost::Folder() + "PlugGamma.dll").c_str(), (folder + c.file).c_str(), FALSE));
        }
    }
    CModuleLoader loader(scratch.Path().c_str());
    for (const Case& c : cases) {
        HMODULE module = loader.LoadModule(c.file);
        if (!c.expected) {
            EXPECT_EQ(module, nullptr) << c.file;
            continue;
        }
        ASSERT_NE(module, nullptr) << c.file;
        char path[MAX_PATH] = {};
        GetModuleFileNameA(module, path, MAX_PATH);
        // The path is compared without regard to case, against the folder that the case table
        // expects.
        EXPECT_STRCASEEQ(path, (scratch.Path() + c.expected + c.file).c_str()) << c.file;
        // A second LoadModule for the same name must return the handle already loaded.
        EXPECT_EQ(loader.LoadModule(c.file), module) << c.file;
        // Freed here so that the ScratchFolder destructor can delete the files at scope end.
        FreeLibrary(module);
    }
}

TEST(ModuleLoaderTest, AddModuleRefusesNullAndKnownNames) {
    CModuleLoader loader;
    HMODULE self = GetModuleHandleA(nullptr);
    // AddModule returns 0 for a null handle and for a name it already holds, and 1 on the first
    // add. FindModule matches names with case, so "A.DLL" is not found.
    EXPECT_EQ(loader.AddModule("a.dll", nullptr), 0);
    EXPECT_EQ(loader.AddModule("a.dll", self), 1);
    EXPECT_EQ(loader.AddModule("a.dll", self), 0);
    EXPECT_EQ(loader.FindModule("a.dll"), self);
    EXPECT_EQ(loader.FindModule("A.DLL"), nullptr);
}

}  // namespace
