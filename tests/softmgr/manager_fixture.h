// A software manager core for one test: a scratch program folder with the manager's configuration,
// its log in the folder's "prompt\", and a window standing in for the main dialog that records the
// commands the core hands over.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CataloguePage.h"
#include "SoftwareManagerCore.h"
#include "k9sdk.h"
#include "testsupport/ScratchFolder.h"

namespace kitharntest {

// MngConfig.xml with the middleware servers text (GBK bytes of the files as the manager reads them).
std::string MainConfigXml(const std::string& servers, const std::string& fileServers = "127.0.0.1:9");
std::string PrivateConfigXml(const std::string& otherParams);

// Receives the core's commands; records them in order.
class CommandWindow {
public:
    CommandWindow();
    ~CommandWindow();
    HWND Handle() const { return m_window; }
    // Runs the thread's messages for a while, then gives the commands seen so far.
    std::vector<std::pair<int, LPARAM>> Commands(DWORD pumpMs = 0);
    // Messages of other kinds that reached the window: (message, wParam, lParam).
    std::vector<std::pair<UINT, std::pair<WPARAM, LPARAM>>> others;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_window = nullptr;
    std::vector<std::pair<int, LPARAM>> m_commands;
};

class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the configuration files, then makes the core.
    void StartCore(const std::string& servers = "127.0.0.1:1", const std::string& privateParams = "",
                   const std::string& fileServers = "127.0.0.1:9");
    CSoftwareManagerCore* Core() const { return CSoftwareManagerCore::GetInstance(0); }
    // The day's log file as written so far (after a flush).
    std::string LogText();
    // A catalogue answer of rows given as field lists (all texts; numbers and flags typed by name).
    static IK9UnPacker* Rows(const std::vector<std::vector<std::pair<std::string, std::string>>>& rows);

    testsupport::ScratchFolder folder{"软件管家"};
    std::string programFolder;
};

// A page that records the script calls made into it.
class FakePage : public ICataloguePage {
public:
    bool IsLoaded() const override { return loaded; }
    void SetLoaded() override { loaded = true; }
    bool HasScript() override { return script; }
    HRESULT GetFunctionId(const std::wstring& name, DISPID* id) override {
        if (name == L"missing") return DISP_E_UNKNOWNNAME;
        names.push_back(name);
        *id = static_cast<DISPID>(names.size());
        return S_OK;
    }
    HRESULT CallFunction(DISPID, const std::vector<std::wstring>& arguments, std::wstring* result) override {
        calls.push_back(arguments);
        *result = L"done";
        return S_OK;
    }
    std::string Argument(size_t call, size_t index) const {
        const std::wstring& wide = calls.at(call).at(index);
        char text[1024] = {};
        WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, text, sizeof text, nullptr, nullptr);
        return text;
    }
    bool loaded = false;
    bool script = true;
    std::vector<std::wstring> names;
    std::vector<std::vector<std::wstring>> calls;
};

// Records every message box and answers with the given button.
class BoxRecorder {
public:
    explicit BoxRecorder(int answer = IDOK);
    ~BoxRecorder();
    std::vector<std::string> texts;
    std::vector<std::string> captions;
    std::vector<DWORD> threads;   // the thread each box was shown on
    std::vector<HWND> owners;
    std::vector<UINT> types;      // buttons and icon
    int answer;
};

}  // namespace kitharntest
