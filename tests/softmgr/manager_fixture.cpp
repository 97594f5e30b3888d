/*
 * Shared helpers for the manager tests: builders for the two config files, a hidden window that
 * collects the core's queued commands, a fixture that points the log and new cores at a scratch
 * Software folder, a packer of catalogue rows, and a message-box recorder. The core posts
 * WMU_SOFTWARE_MANAGER_QUEUED to the window set with SetMainWindow; Procedure drains TakeCommands
 * into that window's list, and Commands pumps messages before it returns the list. SetUp must run
 * before StartCore, because the folder settings only apply to cores created afterwards. TearDown
 * destroys the core and the log and clears both settings.
 */
#include "manager_fixture.h"

#include <algorithm>
#include <map>

#include "ManagerLog.h"
#include "ManagerNames.h"
#include "fw/MessageBox.h"
#include "testsupport/Files.h"

namespace kitharntest {

namespace {
// The static window procedure finds its object by handle; messages sent during CreateWindowA come
// before the entry exists and go straight to DefWindowProcA.
std::map<HWND, CommandWindow*> g_windows;
}

std::string MainConfigXml(const std::string& servers, const std::string& fileServers) {
    return "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<block index=\"KITHARN\">"
           "<params index=\"K9JR\" describe=\"K9接入\"><servers>" + servers +
           "</servers><send_queue_size>100</send_queue_size></params>"
           "<params index=\"FILEJR\"><servers>" + fileServers + "</servers></params></block>\n";
}

std::string PrivateConfigXml(const std::string& otherParams) {
    return "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<block index=\"KITHARN\"><params index=\"OTHER\">" +
           otherParams + "</params></block>\n";
}

CommandWindow::CommandWindow() {
    WNDCLASSA windowClass = {};
    // The class is registered again for each window; after the first time RegisterClassA fails
    // because the class exists, and CreateWindowA uses the class already registered.
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "KitharnTestCommands";
    RegisterClassA(&windowClass);
    m_window = CreateWindowA(windowClass.lpszClassName, "commands", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                             windowClass.hInstance, nullptr);
    g_windows[m_window] = this;
}

CommandWindow::~CommandWindow() {
    // The entry is removed before the window is destroyed, so the destroy messages no longer reach
    // this object.
    g_windows.erase(m_window);
    DestroyWindow(m_window);
}

LRESULT CALLBACK CommandWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto found = g_windows.find(window);
    if (found != g_windows.end()) {
        if (message == WMU_SOFTWARE_MANAGER_QUEUED) {
            // The queued message only signals that commands are waiting; each one drains
            // everything the core has queued, and nothing is drained when no core exists.
            if (CSoftwareManagerCore* core = CSoftwareManagerCore::GetInstance(0)) {
                for (const auto& command : core->TakeCommands()) found->second->m_commands.push_back(command);
            }
            return 0;
        }
        // Other WM_USER and higher messages are kept with both parameters for tests that check
        // them.
        if (message >= WM_USER) found->second->others.push_back({message, {wParam, lParam}});
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Every call pumps the thread's messages at least once; pumpMs 0 makes a single pass without
// sleeping. The unsigned subtraction keeps the elapsed time right across a GetTickCount wrap, and
// the list returned holds all commands ever received.
std::vector<std::pair<int, LPARAM>> CommandWindow::Commands(DWORD pumpMs) {
    DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        if (pumpMs) Sleep(10);
    } while (GetTickCount() - start < pumpMs);
    return m_commands;
}

void ManagerTest::SetUp() {
    programFolder = folder.MakeFolder("Software");
    CManagerLog::DestroyInstance();
    // Logs go to the prompt folder below the program folder, where LogText reads them.
    CManagerLog::SetFolderForNewLogs(programFolder + "prompt\\");
    CSoftwareManagerCore::SetProgramFolderForNewCores(programFolder);
}

void ManagerTest::TearDown() {
    CSoftwareManagerCore::DestroyInstance();
    CManagerLog::DestroyInstance();
    CManagerLog::SetFolderForNewLogs("");
    CSoftwareManagerCore::SetProgramFolderForNewCores("");
}

void ManagerTest::StartCore(const std::string& servers, const std::string& privateParams, const std::string& fileServers) {
    folder.WriteFile("Software\\config\\MngConfig.xml", MainConfigXml(servers, fileServers));
    folder.WriteFile("Software\\config\\MngPrivateConfig.xml", PrivateConfigXml(privateParams));
    // GetInstance(1) creates the core, which reads the two files just written; a void helper's
    // ASSERT only returns from here.
    ASSERT_NE(nullptr, CSoftwareManagerCore::GetInstance(1));
}

std::string ManagerTest::LogText() {
    CManagerLog* log = CManagerLog::GetInstance();
    // Flushing first makes the file include the lines just logged; the file read is the one for
    // the current time.
    log->Flush();
    return testsupport::ReadWholeFile(log->FileNameFor(time(nullptr)));
}

IK9UnPacker* ManagerTest::Rows(const std::vector<std::vector<std::pair<std::string, std::string>>>& rows) {
    // Columns named here get a numeric or char type; any other column is packed as text.
    static const std::map<std::string, char> types = {
        {"soft_id", 'I'}, {"soft_download_num", 'I'}, {"recom_level", 'F'}, {"soft_size", 'I'},
        {"soft_publish_date", 'I'}, {"upd_insfile_crc", 'I'}, {"upd_insfile_size", 'I'}, {"upd_comfile_crc", 'I'},
        {"upd_comfile_size", 'I'}, {"soft_instal_flag", 'C'}, {"soft_force_upgrade", 'C'}, {"biz_type", 'I'},
        {"config_no", 'I'}, {"upd_cfgfile_crc", 'I'}, {"upd_cfgfile_size", 'I'}};
    IK9Packer* packer = NewPacker(2);
    packer->AddRef();
    packer->BeginPack();
    std::vector<std::pair<std::string, char>> columns;
    // Columns are kept in order of first appearance across all rows, without duplicates.
    for (const auto& row : rows) {
        for (const auto& field : row) {
            bool known = false;
            for (const auto& column : columns) known = known || column.first == field.first;
            if (!known) {
                auto type = types.find(field.first);
                columns.emplace_back(field.first, type == types.end() ? 'S' : type->second);
            }
        }
    }
    for (const auto& column : columns) {
        // A text column holds its longest value: the packer refuses a longer one.
        size_t width = 255;
        for (const auto& row : rows)
            for (const auto& field : row)
                if (field.first == column.first) width = std::max(width, field.second.size());
        packer->AddField(column.first.c_str(), column.second, static_cast<int>(width), 4);
    }
    for (const auto& row : rows) {
        for (const auto& column : columns) {
            std::string value;
            // A field missing from a row packs as 0, '\0' or an empty string; a name repeated
            // within a row packs its last value.
            for (const auto& field : row) if (field.first == column.first) value = field.second;
            switch (column.second) {
            case 'I': packer->AddInt(atoi(value.c_str())); break;
            case 'F': packer->AddDouble(atof(value.c_str())); break;
            case 'C': packer->AddChar(value.empty() ? '\0' : value[0]); break;
            default: packer->AddStr(value.c_str()); break;
            }
        }
    }
    packer->EndPack();
    IK9UnPacker* unpacker = NewUnPacker(packer->GetPackBuf(), packer->GetPackLen());
    packer->FreeMem(packer->GetPackBuf());
    packer->Release();
    // The caller receives a referenced unpacker, or null, and releases it after use.
    if (unpacker) unpacker->AddRef();
    return unpacker;
}

BoxRecorder::BoxRecorder(int answer) : answer(answer) {
    // Each box records its text, caption, thread, owner and type, and returns answer as the user's
    // choice.
    FwSetMessageBoxHook([this](HWND owner, const char* text, const char* caption, UINT type) {
        texts.push_back(text);
        captions.push_back(caption);
        threads.push_back(GetCurrentThreadId());
        owners.push_back(owner);
        types.push_back(type);
        return this->answer;
    });
}

// Removing the hook gives later tests real message boxes again.
BoxRecorder::~BoxRecorder() { FwSetMessageBoxHook(nullptr); }

}  // namespace kitharntest
