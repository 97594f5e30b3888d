// CSoftwareManagerCore: the software manager's one core object: its settings, its middleware
// channel with the requests, answers and pushes, the catalogue, the flags the window and the
// threads share, and the commands handed to the main dialog.
#pragma once

#include <windows.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ManagerConfig.h"
#include "k9sdk.h"

class CSoftwareListManager;
class CManagerCallback;

class CSoftwareManagerCore {
public:
    // The instance; made when there is none and create is non-zero, else null.
    static CSoftwareManagerCore* GetInstance(int create);
    static void DestroyInstance();
    // The program folder the instance made from now on reads its files from; empty: the program's own.
    static void SetProgramFolderForNewCores(const std::string& folder);

    const std::string& ProgramFolder() const { return m_programFolder; }
    CManagerConfig& Config() { return m_config; }
    ManagerSettings& Settings() { return m_config.Settings(); }
    int SavePrivateConfig() { return m_config.SavePrivateConfig(); }
    CSoftwareListManager* GetSoftwareList() { return m_catalogue; }

    // Flags shared by the window and the threads.
    std::atomic<int> pendingProgramId{-1};
    std::atomic<int> hideFlag{0};
    std::atomic<int> hiddenFlag{0};
    std::atomic<bool> closing{false};
    // Set while the worker thread is in its loop.
    std::atomic<bool> workerRunning{false};

    void SetVersion(const char* text);
    const std::string& Version() const { return m_version; }

    // The main dialog's window, to which commands go.
    void SetMainWindow(HWND window) { m_mainWindow = window; }
    HWND GetMainWindow() const { return m_mainWindow; }
    bool MainWindowExists() const { return m_mainWindow && IsWindow(m_mainWindow); }
    // Queues a command for the main dialog and tells it: the result of PostMessageA, 0 without a window.
    BOOL PostCommand(int code, LPARAM argument);
    // The same, waiting until the main dialog has carried it out.
    LRESULT SendCommand(int code, LPARAM argument);
    // PostCommand for a command that is to run once or not at all: when the post fails, the command
    // queued for it is taken back. TRUE when the main dialog will run it: posted, or taken by the
    // main dialog before it could be taken back.
    BOOL PostCommandOrTakeBack(int code, LPARAM argument);
    // The commands queued for the main dialog, oldest first (called on its thread).
    std::vector<std::pair<int, LPARAM>> TakeCommands();
    // Posts the count to the main dialog, which relays it to the main program.
    void NotifyUpgradeCount(int count);

    // Channel.
    int ConnectAll();
    // The send handle (> 0), 0 or below on failure; -1 when the channel is not ready.
    int SendRequest(int index, int function, IK9Packer* packer, int flag);
    int SendPacket_HeartPacket();
    int SendPacket_AutoPushRegister();
    int RequestSoftwareList();
    int RequestDownloadCount(int id);
    int RequestResources(int id, const char* installedVersion);
    int RequestSoftware(int id);
    HANDLE GetReconnectEvent(int index) { return index == 0 ? m_reconnectEvent : nullptr; }
    IK9Connection* GetConnection(int index) { return index == 0 ? m_connection : nullptr; }

    // Callback work (on the SDK's thread).
    void OnRegister();
    void OnReceivedBizEx(int sendHandle, const K9_BIZ_HEAD* head, void* unpackerOrText, int result);
    void OnReceivedBiz(IK9UnPacker* unpacker, int function);

    // Pushes and checks.
    void OnPushMessage(IK9UnPacker* unpacker);
    void OnUpgradePush(IK9UnPacker* unpacker);
    void OnSwitchPush(IK9UnPacker* unpacker);
    void OnEnablePush(IK9UnPacker* unpacker);
    void CheckNewProcess(int id);
    void CheckResources(int id);
    void DisasterSwitch(int id);

    // The file transfer library: 0 loaded, 1 not.
    int LoadFtsLibrary();
    // 1 with the file's CRC-32 in *crc; 0 when none could be made (*crc 0).
    int CalcFileCrc32(const char* path, uint32_t* crc);

    // Logs a record set line by line (the unpacker moves to its end).
    static void DumpDataset(IK9UnPacker* unpacker);
    static std::string Utf8ToAnsi(const char* text);

    // The reconnect thread's loop, for the channel of that index.
    void RunReconnect(int index);
    bool ReconnectRunning() const { return m_reconnectRunning; }

private:
    CSoftwareManagerCore();
    ~CSoftwareManagerCore();
    CSoftwareManagerCore(const CSoftwareManagerCore&) = delete;
    CSoftwareManagerCore& operator=(const CSoftwareManagerCore&) = delete;

    int CreateChannel(int index);
    // Packs and sends one request of text fields ('S') and one integer field ('I').
    int SendFields(int function, const std::vector<std::pair<std::string, std::string>>& texts,
                   const char* intName = nullptr, int intValue = 0);
    void QueueCommand(int code, LPARAM argument);

    std::string m_programFolder;
    CManagerConfig m_config;
    std::string m_version;
    std::recursive_mutex m_coreLock;
    HANDLE m_reconnectEvent = nullptr;
    CManagerCallback* m_callback = nullptr;
    IK9Connection* m_connection = nullptr;
    CSoftwareListManager* m_catalogue = nullptr;
    HWND m_mainWindow = nullptr;
    std::mutex m_commandLock;
    std::deque<std::pair<int, LPARAM>> m_commands;
    std::atomic<bool> m_reconnectRunning{false};
};
