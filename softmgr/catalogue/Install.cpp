// Installing a downloaded package: a setup package by running its setup program, an upgrade or a
// resource package through the patch installer Mendrow.
#include "SoftwareEntry.h"

#include <cstdio>

#include "InstallCommandLine.h"
#include "InstallerRun.h"
#include "ManagerLog.h"
#include "ManagerNames.h"
#include "PathFunctions.h"
#include "SoftwareListManager.h"
#include "SoftwareManagerCore.h"
#include "fw/MessageBox.h"
#include "launch/start_program.h"

#include <memory>

namespace {

CSoftwareManagerCore* Core() { return CSoftwareManagerCore::GetInstance(0); }

std::string ModuleFolder() {
    CSoftwareManagerCore* core = Core();
    return core ? core->ProgramFolder() : std::string();
}

struct SetupRun {
    int id;
    std::string folder;
    std::string file;
};

// Starts the program by full path (application name and quoted command line) in the folder.
bool StartProgram(const std::string& program, const std::string& commandLine, const std::string& folder, WORD show,
                  PROCESS_INFORMATION* info) {
    return launch::StartProgram(program, commandLine, folder.empty() ? nullptr : folder.c_str(), show, info);
}

DWORD WINAPI SetupRunner(void* parameter) {
    std::unique_ptr<SetupRun> run(static_cast<SetupRun*>(parameter));
    try {
        const std::string program = run->folder + run->file;
        PROCESS_INFORMATION info = {};
        const bool started = StartProgram(program, QuoteArgument(program), run->folder, SW_SHOWNORMAL, &info);
        CSoftwareManagerCore* core = Core();
        CSoftwareEntry* entry = core ? core->GetSoftwareList()->FindSoftware(run->id) : nullptr;
        if (started) {
            ManagerLog(MLOG_INFO, "运行程序[%s]成功.", program.c_str());
            CloseHandle(info.hThread);
            WaitForSingleObject(info.hProcess, INFINITE);
            CloseHandle(info.hProcess);
            core = Core();
            entry = core ? core->GetSoftwareList()->FindSoftware(run->id) : nullptr;
            if (entry) entry->taskStep = 4;
            if (core) core->PostCommand(SMC_SOFTWARE_CHANGED, run->id);
            return 0;
        }
        ManagerLog(MLOG_ERROR, "运行程序[%s]失败.", program.c_str());
        if (entry) entry->taskStep = 0;
        if (core) core->PostCommand(SMC_SOFTWARE_CHANGED, run->id);
    } catch (...) {
    }
    return 1;
}

}  // namespace

int CSoftwareEntry::Install(int installState, int showFlag) {
    // The package is the task's: installed where the task's record says, from its folders.
    const auto info = TaskInfo();
    const std::string& name = info->name;
    CSoftwareManagerCore* core = Core();
    const std::string own = ModuleFolder();
    // The patch installer copies into the folder it is given: without an install folder (the program
    // was uninstalled meanwhile) it would copy into the root of the current drive.
    const std::string installFolder = ReadInstallLocation(*info);
    const auto notStarted = [&](const char* line, DWORD error) {
        InstallerNotStarted(line, error);
        return 1;
    };
    if (taskKind != 1) {
        if (installFolder.empty()) return notStarted("[%d:%s]运行更新资源程序[Mendrow.exe]失败:%d.", ERROR_PATH_NOT_FOUND);
        std::string line;
        if (!BuildInstallerCommandLine(own + "Mendrow.exe", InstallerForm::Resources, showFlag != 0, false, id,
                                       GetDownloadFolder(), installFolder, info->regKey, info->version, &line)) {
            taskStep = 0;
            return 1;
        }
        ManagerLog(MLOG_INFO, "[%d:%s]运行升级程序[%s]成功.", id, name.c_str(), line.c_str());
        DWORD exitCode = 1, error = 0;
        if (!RunInstaller(own + "Mendrow.exe", line, own, SW_HIDE, &exitCode, &error))
            return notStarted("[%d:%s]运行更新资源程序[Mendrow.exe]失败:%d.", error);
        taskStep = 0;
        taskKind = 0;
        // The main program's new configuration number counts once its package is in place (the
        // installer ends with 1 when it installed everything).
        if (exitCode == 1 && pendingConfigNo >= 0 && core) {
            core->Settings().hallConfigNo = pendingConfigNo;
            core->SavePrivateConfig();
        }
        pendingConfigNo = -1;
        return 0;
    }
    if (installState == STATE_NOT_INSTALLED || installState == STATE_CURRENT || info->fullSetupFlag) {
        // Only a name the file list gave, inside the setups folder.
        if (!IsSafeFileName(setupFileName)) return 1;
        HANDLE thread = CreateThread(nullptr, 0, &SetupRunner, new SetupRun{id, GetSetupsFolder(), setupFileName}, 0, nullptr);
        if (thread) CloseHandle(thread);
        return 0;
    }
    if (installState != STATE_NEWER_PUBLISHED) return 0;
    if (installFolder.empty()) return notStarted("[%d:%s]运行安装升级程序[Mendrow.exe]失败:%d.", ERROR_PATH_NOT_FOUND);

    if (DWORD process = FindRunningProcess(*info)) {
        char text[512];
        snprintf(text, sizeof text, "[%s]正在运行，是否强制退出进行升级?", name.c_str());
        if (FwMessageBox(nullptr, text, "升级提示", MB_YESNO | MB_ICONINFORMATION) != IDYES) {
            ManagerLog(MLOG_INFO, "[%d:%s]正在运行,用户点击取消升级.", id, name.c_str());
            return 0;
        }
        ManagerLog(MLOG_INFO, "[%d:%s]正在运行,用户点击关闭并升级.", id, name.c_str());
        KillProcess(process);
    }
    ManagerLog(MLOG_INFO, "[%s]运行创建临时升级更新目录[%s].", name.c_str(), "upgradetemp");
    const std::string copyFolder = PrepareUpgradeFolder(own);
    // The installer runs from its copy: a copy that fails stops the upgrade.
    if (copyFolder.empty()) return notStarted("[%d:%s]运行安装升级程序[Mendrow.exe]失败:%d.", GetLastError());
    // The installer writes the version it is given as the installed one: the version of the package
    // downloaded, which a newer record published meanwhile is not.
    std::string line;
    if (!BuildInstallerCommandLine(copyFolder + "Mendrow.exe", InstallerForm::Upgrade, showFlag != 0, hallAskedToExit != 0, id,
                                   GetDownloadFolder(), installFolder, info->regKey, info->version, &line)) {
        taskStep = 0;
        return 1;
    }
    ManagerLog(MLOG_INFO, "[%d:%s]运行升级程序[%s]成功.", id, name.c_str(), line.c_str());
    PROCESS_INFORMATION process = {};
    if (!StartProgram(copyFolder + "Mendrow.exe", line, own, SW_SHOWNORMAL, &process))
        return notStarted("[%d:%s]运行安装升级程序[Mendrow.exe]失败:%d.", GetLastError());
    CloseHandle(process.hThread);
    hallAskedToExit = 0;
    if (id != 0) {
        WaitForSingleObject(process.hProcess, INFINITE);
        CloseHandle(process.hProcess);
        taskStep = 0;
        if (core) core->PostCommand(SMC_SOFTWARE_CHANGED, id);
        taskKind = 0;
        return 0;
    }
    CloseHandle(process.hProcess);
    ManagerLog(MLOG_INFO, "[%d:%s]升级大厅程序关闭软件管家.", 0, name.c_str());
    taskStep = 0;
    if (core) core->PostCommand(SMC_EXIT, 1);
    return 0;
}

void CSoftwareEntry::InstallerNotStarted(const char* line, DWORD error) {
    taskStep = 0;
    ManagerLog(MLOG_ERROR, line, id, TaskInfo()->name.c_str(), static_cast<int>(error));
    if (CSoftwareManagerCore* core = Core()) core->PostCommand(SMC_SOFTWARE_CHANGED, id);
}

bool CSoftwareEntry::KillProcess(DWORD processId) {
    HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, processId);
    if (!process) return false;
    BOOL ended = TerminateProcess(process, static_cast<UINT>(-1));
    WaitForSingleObject(process, INFINITE);
    CloseHandle(process);
    return ended != 0;
}
