// A tool object over a scratch program folder, with the named objects it looks up registered in
// the test host and removed again at the end.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LogClient.h"
#include "MIVToolInterfaceImpl.h"
#include "TestHost.h"
#include "ToolFakes.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchFolder.h"

namespace tooltest {

class ToolFixture : public ::testing::Test {
protected:
    void SetUp() override {
        programFolder = folder.Path();
        configFolder = folder.MakeFolder("config");
        testhost::SetObject("MIVDebugConfig", static_cast<IMIVDebugConfig*>(&debugConfig));
        testhost::SetObject("MIVGlobalConfig", static_cast<IMIVGLobalConfig*>(&globalConfig));
        testhost::SetObject("MainDlgObj", static_cast<IMainDlg*>(&mainDlg));
        testhost::SetObject("IIPCInterface", static_cast<IIPCInterface*>(&ipc));
        Make();
    }

    void TearDown() override {
        tool.reset();
        for (const char* name : {"MIVDebugConfig", "MIVGlobalConfig", "MainDlgObj", "IIPCInterface"})
            testhost::SetObject(name, nullptr);
    }

    // A new tool object (as after a restart of the program) over the program folder.
    void Make(const ToolObjectHooks& hooks = ToolObjectHooks()) {
        tool.reset();
        tool.reset(new CMIVToolInterfaceImpl(programFolder.c_str(), hooks));
    }

    std::string ConfigPath(const std::string& name) const { return configFolder + name; }
    std::string ReadConfig(const std::string& name) const { return testsupport::ReadWholeFile(ConfigPath(name)); }
    void WriteConfig(const std::string& name, const std::string& text) const { folder.WriteFile("config\\" + name, text); }

    testsupport::ScratchFolder folder{"tools"};
    std::string programFolder;  // the scratch folder unless a test chooses another
    std::string configFolder;   // the scratch folder's
    PlainFilesDebugConfig debugConfig;
    FakeGlobalConfig globalConfig;
    FakeMainDlg mainDlg;
    FakeIPC ipc;
    std::unique_ptr<CMIVToolInterfaceImpl> tool;
};

// The same, with the program's log written to a file of the test's own.
class ToolLogging : public ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        logFile = testhost::Folder() + "log\\ShellToolsTest.log";
        DeleteFileA(logFile.c_str());
        client.reset(new CLogClient("ShellToolsTest"));
        before = GetMainLogClient();
        SetMainLogClient(client.get());
    }
    void TearDown() override {
        SetMainLogClient(before);
        client.reset();
        ToolFixture::TearDown();
    }

    std::string logFile;
    std::unique_ptr<CLogClient> client;
    CLogClient* before = nullptr;
};

}  // namespace tooltest
