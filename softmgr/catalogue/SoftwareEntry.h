// CSoftwareEntry: one program of the catalogue: what the firm publishes about it, where and in
// which version it is installed (the uninstall registry), and its state.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "EntryTransfer.h"

class CSoftwareListManager;

// What the firm publishes about a program (the catalogue file and the middleware's answers).
struct SoftwareInfo {
    std::string name;
    std::string icon;
    std::string bigIcon;
    std::string caption;
    std::string upgradeNote;
    uint32_t setupFlagCrc = 0;
    int32_t setupFlagSize = 0;
    uint32_t upgradeFlagCrc = 0;
    int32_t upgradeFlagSize = 0;
    uint32_t resourceFlagCrc = 0;
    int32_t resourceFlagSize = 0;
    std::string resourceServerFolder;
    int32_t remindFlag = 0;
    int32_t fullSetupFlag = 0;
    std::string exe;
    int32_t type = 0;
    std::string version;
    std::string minVersion;
    int32_t size = 0;
    int32_t date = 0;
    std::string regKey;
    std::string company;
    std::string setupServerFolder;
    std::string upgradeServerFolder;
    int32_t downloadCount = 0;
    std::string md5;
    double grade = 0;
};

// A value written on one thread and read on another; a copy takes the value the other held.
template <class T>
class LockedValue {
public:
    LockedValue() = default;
    explicit LockedValue(T value) : m_value(std::move(value)) {}
    LockedValue(const LockedValue& other) : m_value(other.Get()) {}
    LockedValue& operator=(const LockedValue& other) {
        if (this != &other) Set(other.Get());
        return *this;
    }
    T Get() const {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_value;
    }
    void Set(T value) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_value = std::move(value);
    }

protected:
    mutable std::mutex m_lock;
    T m_value;
};

// Holds the current record; a copy of the holder shares the record it held.
class SoftwareInfoHolder : public LockedValue<std::shared_ptr<const SoftwareInfo>> {
public:
    SoftwareInfoHolder() : LockedValue(std::make_shared<const SoftwareInfo>()) {}
    void Update(const std::function<void(SoftwareInfo&)>& change) {
        std::lock_guard<std::mutex> hold(m_lock);
        auto changed = std::make_shared<SoftwareInfo>(*m_value);
        change(*changed);
        m_value = std::move(changed);
    }
};

enum SoftwareState {
    STATE_NOT_INSTALLED = 1,
    STATE_NEWER_PUBLISHED = 2,
    STATE_CURRENT = 3,
};

class CSoftwareEntry {
public:
    explicit CSoftwareEntry(CSoftwareListManager* owner = nullptr) : owner(owner) {}
    // A copy carries the catalogue and progress fields, never the transfer objects.
    CSoftwareEntry(const CSoftwareEntry&) = default;
    CSoftwareEntry& operator=(const CSoftwareEntry&) = default;
    // Cancels and releases the jobs, the option and the callback.
    ~CSoftwareEntry() { ReleaseTransfer(); }

    // The uninstall entry's DisplayVersion (also kept as the local version); "" when there is none.
    std::string ReadDisplayVersion();
    static std::string ReadDisplayVersion(const SoftwareInfo& record);
    // InstallLocation, else UninstallString, of the record's uninstall entry; "" when there is none
    // or it names no absolute folder (a relative or drive-less one would hang on the current folder).
    static std::string ReadInstallLocation(const SoftwareInfo& record);
    std::string ReadInstallLocation() const { return ReadInstallLocation(*Info()); }
    // 1 not installed, 2 a newer version is published, 3 current.
    int ComputeState();
    // 2 when published is newer than installed (or the part counts differ), else 3.
    static int CompareVersion(const std::string& installed, const std::string& published);
    // True when the installed version is below the minimum (an empty minimum is never above).
    static bool IsBelowVersion(const std::string& installed, const std::string& minimum);
    // False only when the installed version is the larger at the first differing part.
    static bool IsNotNewerThan(const std::string& installed, const std::string& published);
    // 1..3: the first part in which the published version is higher; 4 not higher; 0 not installed
    // or the part counts differ.
    int GetUpgradeLevel();
    // The id of a process of the record's program file running from its install folder, or 0.
    static DWORD FindRunningProcess(const SoftwareInfo& record);
    DWORD FindRunningProcess() const { return FindRunningProcess(*Info()); }
    // Starts the installed program from its install folder: 0, or 1 when it does not start (also
    // when no install folder is known).
    int Run();
    // Ends the process and waits for it.
    static bool KillProcess(DWORD processId);
    bool IsTaskRunning() const { return taskStep >= 1 && taskStep <= 3; }
    // Starts the download task of the current step: the job's result, negative when it cannot start.
    // At step 1 the task begins (BeginTask) and settles the program's earlier installations
    // (SettleEarlierInstallations); refused, step 0, when either cannot. Later steps keep the task's
    // record.
    int StartTask();
    // Takes the current record as the task's own; false, taking nothing, when its version is no
    // version text.
    bool BeginTask();
    int ResumeTask();
    int PauseTask();
    int CancelTask();
    // Installs the downloaded package: 1 when the installer does not start, else 0.
    int Install(int state, int showFlag);
    // Runs the patch installer over every download folder of the program whose installation was
    // begun and neither finished nor undone, waiting for each; true when none is left (or the
    // program is not installed, so that they wait for it). False when one stays: the task's step
    // is 0 and the failure is logged and shown as an install's is.
    bool SettleEarlierInstallations();

    // Folders of the downloads (each with a trailing "\"), named by the task record's version.
    std::string GetDownloadFolder() const;
    std::string GetSetupsFolder() const;
    std::string GetUpdateTempFolder() const;
    std::string GetResourceFolder() const;
    // The download folder of a version: root\<id>\<version>\, root\<id>\ for "".
    std::string DownloadFolderFor(const std::string& version) const;

    // SetStep(1) also resets the progress.
    void SetStep(int step);
    // A new job in the slot (the old one there cancelled and released), made current; null when none.
    IFtsTransferJob* NewJob(int slot);
    // Cancels and releases every job but the one in keptSlot (all of them for 0).
    int ReleaseJobs(int keptSlot);
    void ReleaseTransfer();
    // 1 when the flag file was added to the job, 0 when the one on disk is current.
    int AddFlagFile(IFtsTransferJob* job);
    // The number of files added; negative when the flag file cannot be read or names unsafe paths.
    int AddFiles(IFtsTransferJob* job);
    void OnTransferProgress(int status, const FtsNotifyInfo* notice, int step);
    // Replaces the callback (owned from now on).
    void SetCallBack(CEntryCallBack* callback);
    void UpdatePercentAndSpeed();

    CSoftwareListManager* owner;

    // The catalogue data: a whole record, replaced but never changed in place, so that a reader on
    // any thread (window, transfers, middleware answers) holds one consistent version of it.
    std::shared_ptr<const SoftwareInfo> Info() const { return m_info.Get(); }
    void SetInfo(const SoftwareInfo& info) { m_info.Set(std::make_shared<const SoftwareInfo>(info)); }
    // Puts in place a changed copy of the current record.
    void UpdateInfo(const std::function<void(SoftwareInfo&)>& change) { m_info.Update(change); }

    int32_t id = 0;
    int32_t state = STATE_NOT_INSTALLED;
    int32_t disabled = 0;

    std::string localVersion;
    int32_t lastOperation = 0;
    int32_t seenProcessId = 0;
    int32_t checkedProcessId = 0;
    int32_t switchTargetId = -1;
    std::string switchText;
    int32_t hallAskedToExit = 0;
    int32_t taskStep = 0;
    int32_t taskKind = 0;
    // A new resource configuration number of the main program, saved once its package is installed; -1 none.
    int32_t pendingConfigNo = -1;

    std::string setupFileName;
    uint32_t doneBytes = 0;
    uint32_t neededBytes = 0;
    uint32_t baseBytes = 0;
    uint32_t presentBytes = 0;
    int32_t percent = 0;
    int32_t speed = 0;
    uint32_t startTick = 0;
    uint32_t lastProgressTick = 0;
    uint32_t startBytes = 0;
    EntryTransfer transfer;

    // The file of the transfer's last notice: written on the transfer thread, read by the window.
    std::string CurrentFile() const { return m_currentFile.Get(); }
    void SetCurrentFile(const std::string& name) { m_currentFile.Set(name); }

    // The record as the current task found it when it started (an empty one before any task). Every
    // step of the task reads it: its version names the task's folders and is handed to the
    // installer, its registry key names where the package is installed, its server folders, flag
    // files and flags say what is fetched. An answer that replaces the record meanwhile changes
    // nothing of the task.
    std::shared_ptr<const SoftwareInfo> TaskInfo() const { return m_taskInfo.Get(); }

private:
    // The installer could not be started or did not finish: step 0, the level-3 line (format with
    // id, name and error) and a refresh of the page.
    void InstallerNotStarted(const char* line, DWORD error);

    SoftwareInfoHolder m_info;
    LockedValue<std::string> m_currentFile;
    SoftwareInfoHolder m_taskInfo;

    // The setup case: a full setup package rather than an upgrade.
    bool IsSetupCase(const SoftwareInfo& info) const;
    std::string FlagFolder(const SoftwareInfo& info) const;
    const std::string& ServerFolder(const SoftwareInfo& info) const;
};
