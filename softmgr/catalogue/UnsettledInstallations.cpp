// Finding the installations that the patch installer left unsettled in a program's download
// folders, and settling them before another installation of the program begins.
#include "UnsettledInstallations.h"

#include <windows.h>

#include <algorithm>

#include "InstallCommandLine.h"
#include "InstallerRun.h"
#include "ManagerLog.h"
#include "PathFunctions.h"
#include "SoftwareEntry.h"
#include "SoftwareManagerCore.h"
#include "update/InstallJournal.h"

namespace {

// The failure line of the upgrade road: a settle is an upgrade's run of the installer.
const char kNotSettled[] = "[%d:%s]运行安装升级程序[Mendrow.exe]失败:%d.";

// The numbers of a version text (digits and dots only), without leading zeros.
std::vector<std::string> Parts(const std::string& version) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t dot = version.find('.'); ; dot = version.find('.', from)) {
        std::string part = version.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
        part.erase(0, std::min(part.find_first_not_of('0'), part.size()));
        parts.push_back(part);
        if (dot == std::string::npos) break;
        from = dot + 1;
    }
    return parts;
}

}  // namespace

bool VersionBefore(const std::string& a, const std::string& b) {
    const std::vector<std::string> x = Parts(a), y = Parts(b);
    for (size_t i = 0; i < x.size() && i < y.size(); ++i) {
        // Numbers of any length, without leading zeros: the longer is the larger.
        if (x[i].size() != y[i].size()) return x[i].size() < y[i].size();
        if (x[i] != y[i]) return x[i] < y[i];
    }
    if (x.size() != y.size()) return x.size() < y.size();
    return a < b;
}

bool FindUnsettledInstallations(const std::string& programFolder, std::vector<UnsettledInstallation>* found) {
    found->clear();
    std::vector<UnsettledInstallation> unsettled;
    if (InstallationUnsettled(programFolder)) unsettled.push_back(UnsettledInstallation{programFolder, std::string()});
    std::vector<std::string> versions;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((programFolder + "*").c_str(), &entry);
    size_t seen = 0;
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (++seen > kMaxDownloadFolderEntries) {
                FindClose(search);
                return false;
            }
            const std::string name = entry.cFileName;
            // Only the names the downloads give their folders, which never leave the program's
            // folder; a link could lead anywhere.
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
                name.empty() || !IsVersionText(name))
                continue;
            if (InstallationUnsettled(programFolder + name)) versions.push_back(name);
        } while (FindNextFileA(search, &entry));
        FindClose(search);
    }
    // The oldest first: what a later installation, begun over an earlier one's leftovers, put in
    // place is what stays.
    std::sort(versions.begin(), versions.end(), VersionBefore);
    for (const std::string& version : versions) unsettled.push_back(UnsettledInstallation{programFolder + version + "\\", version});
    *found = std::move(unsettled);
    return true;
}

bool CSoftwareEntry::SettleEarlierInstallations() {
    const auto info = TaskInfo();
    const std::string& name = info->name;
    const std::string programFolder = DownloadFolderFor(std::string());
    std::vector<UnsettledInstallation> unsettled;
    if (!FindUnsettledInstallations(programFolder, &unsettled)) {
        ManagerLog(MLOG_WARN, "[%d:%s]下载目录[%s]中的条目过多,无法查找未完成的安装.", id, name.c_str(), programFolder.c_str());
        InstallerNotStarted(kNotSettled, ERROR_NOT_ENOUGH_QUOTA);
        return false;
    }
    if (unsettled.empty()) return true;
    // Without an install folder nothing of the program is there to be mixed, nor can the installer
    // be given a destination: the journal waits for the first task after the program is back.
    const std::string installFolder = ReadInstallLocation(*info);
    if (installFolder.empty()) {
        for (const UnsettledInstallation& earlier : unsettled)
            ManagerLog(MLOG_WARN, "[%d:%s]未完成的安装[%s]:软件未安装,暂不处理.", id, name.c_str(), earlier.folder.c_str());
        return true;
    }
    // An installer that still runs (one a manager ended meanwhile was waiting for) may be working on
    // that very folder: a second one over it would undo or redo what the first is doing.
    if (InstallerRunning()) {
        ManagerLog(MLOG_WARN, "[%d:%s]升级程序正在运行,未完成的安装[%s]暂不处理.", id, name.c_str(), unsettled.front().folder.c_str());
        InstallerNotStarted(kNotSettled, ERROR_BUSY);
        return false;
    }
    CSoftwareManagerCore* core = CSoftwareManagerCore::GetInstance(0);
    const std::string own = core ? core->ProgramFolder() : std::string();
    for (const UnsettledInstallation& earlier : unsettled) {
        ManagerLog(MLOG_INFO, "[%d:%s]发现未完成的安装[%s],先完成或回滚.", id, name.c_str(), earlier.folder.c_str());
        // Finished, the folder's version becomes the installed one only when it is newer than the
        // recorded one: a resource package of the main program, or an installation recorded since,
        // changes no version.
        const std::string installed = ReadDisplayVersion(*info);
        const std::string version =
            !earlier.version.empty() && CompareVersion(installed, earlier.version) == STATE_NEWER_PUBLISHED ? earlier.version : "";
        ManagerLog(MLOG_INFO, "[%s]运行创建临时升级更新目录[%s].", name.c_str(), "upgradetemp");
        const std::string copyFolder = PrepareUpgradeFolder(own);
        if (copyFolder.empty()) {
            InstallerNotStarted(kNotSettled, GetLastError());
            return false;
        }
        std::string line;
        if (!BuildInstallerCommandLine(copyFolder + "Mendrow.exe", InstallerForm::Settle, true, false, id, earlier.folder,
                                       installFolder, info->regKey, version, &line)) {
            InstallerNotStarted(kNotSettled, ERROR_INVALID_NAME);
            return false;
        }
        ManagerLog(MLOG_INFO, "[%d:%s]运行升级程序[%s]成功.", id, name.c_str(), line.c_str());
        DWORD exitCode = 0, error = 0;
        if (!RunInstaller(copyFolder + "Mendrow.exe", line, own, SW_SHOWNORMAL, &exitCode, &error)) {
            InstallerNotStarted(kNotSettled, error);
            return false;
        }
        // Settled is what the journal says, whichever way the installer ended.
        if (InstallationUnsettled(earlier.folder)) {
            ManagerLog(MLOG_WARN, "[%d:%s]未完成的安装[%s]仍未完成或回滚,退出码%lu.", id, name.c_str(), earlier.folder.c_str(),
                       static_cast<unsigned long>(exitCode));
            InstallerNotStarted(kNotSettled, exitCode);
            return false;
        }
        ManagerLog(MLOG_INFO, "[%d:%s]未完成的安装[%s]已处理,退出码%lu.", id, name.c_str(), earlier.folder.c_str(),
                   static_cast<unsigned long>(exitCode));
    }
    return true;
}
