// The download task of a catalogue entry: the flag file (the package's file list), then every
// listed file that is not already in place, through the file transfer library's jobs; the
// progress of the transfers; the callbacks of the jobs.
#include "SoftwareEntry.h"

#include <cstdio>
#include <cstdlib>

#include "ManagerLog.h"
#include "ManagerNames.h"
#include "PathFunctions.h"
#include "SoftwareListManager.h"
#include "SoftwareManagerCore.h"
#include "files/existing_file.h"
#include "files/xml_read.h"
#include "tinyxml.h"

namespace {

// Instance 0 of the core. It may be null, and the callers in this file test it before use.
CSoftwareManagerCore* Core() { return CSoftwareManagerCore::GetInstance(0); }

// Without a core the root is empty, so the folders built on it become relative paths.
std::string Root() {
    CSoftwareManagerCore* core = Core();
    return core ? core->Settings().downloadFolder : std::string();
}

std::string Text(const char* text) { return text ? text : ""; }

}  // namespace

std::string CSoftwareEntry::GetDownloadFolder() const {
    // The task's version, never the current record's: a record that arrives during the task may
    // name another version, or one that was never checked.
    return DownloadFolderFor(TaskInfo()->version);
}

// The root is joined as it stands, so it must end with its own separator. With root "D:\dl\", id
// 42 and version "1.2", the result is "D:\dl\42\1.2\"; with an empty version it is "D:\dl\42\".
std::string CSoftwareEntry::DownloadFolderFor(const std::string& version) const {
    std::string folder = Root() + std::to_string(id) + "\\";
    if (!version.empty()) folder += version + "\\";
    return folder;
}

std::string CSoftwareEntry::GetSetupsFolder() const { return GetDownloadFolder() + "setups\\"; }

std::string CSoftwareEntry::GetUpdateTempFolder() const { return GetDownloadFolder() + "updatetemp\\"; }

std::string CSoftwareEntry::GetResourceFolder() const {
    CSoftwareManagerCore* core = Core();
    const std::string folder = core ? core->Settings().mainProgramFolder : std::string();
    // The registry keeps InstallLocation with or without its separator.
    return folder.empty() ? std::string("software\\resource\\") : JoinPath(folder, "software\\resource\\");
}

// Only a taskKind 1 task can be a setup: when the entry's current state is not installed, or the
// record asks for a full setup. Any other kind 1 task is an upgrade.
bool CSoftwareEntry::IsSetupCase(const SoftwareInfo& info) const {
    return taskKind == 1 && (state == STATE_NOT_INSTALLED || info.fullSetupFlag);
}

// Setups keep their list in the setups folder. Upgrades and every task of another kind keep it in
// updatetemp.
std::string CSoftwareEntry::FlagFolder(const SoftwareInfo& info) const {
    return IsSetupCase(info) ? GetSetupsFolder() : GetUpdateTempFolder();
}

// Returns a reference into info, so info must stay alive while the result is used.
const std::string& CSoftwareEntry::ServerFolder(const SoftwareInfo& info) const {
    if (taskKind != 1) return info.resourceServerFolder;
    return IsSetupCase(info) ? info.setupServerFolder : info.upgradeServerFolder;
}

// Only step 1, a fresh start, clears the byte counters, the percent, the speed and the clock.
// Later steps keep them, so progress carries on across the step change.
void CSoftwareEntry::SetStep(int step) {
    taskStep = step;
    if (step != 1) return;
    doneBytes = neededBytes = baseBytes = presentBytes = 0;
    percent = speed = 0;
    startBytes = 0;
    startTick = lastProgressTick = GetTickCount();
    SetCurrentFile(std::string());
}

// The slot is the task step. A job already in the slot is cancelled and released before the new
// one is made. The new job is AddRef'd and becomes current. It is null when the slot is out of
// range (current is then left as it was), or when there is no library, no creator or no option
// (current then becomes null).
IFtsTransferJob* CSoftwareEntry::NewJob(int slot) {
    if (slot < 0 || slot >= EntryTransfer::kSlots) return nullptr;
    IFtsTransferJob*& job = transfer.jobs[slot];
    if (job) {
        job->Cancel();
        job->Release();
        job = nullptr;
    }
    CFtsLibLoader* fts = owner ? &owner->FtsLib() : nullptr;
    if (fts && fts->CreateTransferInstance && transfer.option) job = fts->CreateTransferInstance(transfer.option);
    if (job) job->AddRef();
    transfer.current = job;
    return job;
}

// keptSlot 0 keeps nothing, because slot 0 is never spared. For example, ReleaseJobs(2) cancels
// and releases every job except the one in slot 2, and clears current when current was among them.
// Returns how many jobs were released.
int CSoftwareEntry::ReleaseJobs(int keptSlot) {
    int released = 0;
    for (int slot = 0; slot < EntryTransfer::kSlots; ++slot) {
        if (slot == keptSlot && keptSlot != 0) continue;
        if (IFtsTransferJob* job = transfer.jobs[slot]) {
            job->Cancel();
            job->Release();
            transfer.jobs[slot] = nullptr;
            if (transfer.current == job) transfer.current = nullptr;
            ++released;
        }
    }
    return released;
}

// The jobs are cancelled and released before the callback they were given is deleted. Then the
// option and the callback are dropped.
void CSoftwareEntry::ReleaseTransfer() {
    ReleaseJobs(0);
    if (transfer.option) transfer.option->Release();
    transfer.option = nullptr;
    delete transfer.callback;
    transfer.callback = nullptr;
}

// Returns 0 when update.xml is already there with the expected CRC, so nothing was queued, and 1
// when the file was added to the job. Tasks of a kind other than 1 empty their folder first, so
// for them the check below normally finds no file and the list is fetched anew.
int CSoftwareEntry::AddFlagFile(IFtsTransferJob* job) {
    const auto info = TaskInfo();
    const std::string folder = FlagFolder(*info);
    if (taskKind != 1) RemoveFolder(folder);
    CreateFolders(folder, false);
    const std::string flag = folder + "update.xml";
    // The expected CRC and size come from the resource, setup or upgrade fields, chosen the same
    // way as the folder and the server folder.
    uint32_t expected = taskKind != 1 ? info->resourceFlagCrc : (IsSetupCase(*info) ? info->setupFlagCrc : info->upgradeFlagCrc);
    int size = taskKind != 1 ? info->resourceFlagSize : (IsSetupCase(*info) ? info->setupFlagSize : info->upgradeFlagSize);
    uint32_t crc = 0;
    CSoftwareManagerCore* core = Core();
    if (files::IsExistingFile(flag) && core && core->CalcFileCrc32(flag.c_str(), &crc) && crc == expected) return 0;
    FtsFileInfo file;
    file.LocalPath = folder;
    file.LocalName = "update.xml";
    file.ServerName = "update.xml";
    file.ServerPath = ServerFolder(*info);
    file.CRC = static_cast<int>(expected);
    file.Size = size;
    file.IsCompress = false;
    job->AddFile(file);
    return 1;
}

// Returns -2 when the list cannot be loaded or names an unsafe path, -3 when the root element is
// not "files", and otherwise the number of files queued. Every entry is parsed and checked before
// anything is added, so a refused list leaves the job untouched.
int CSoftwareEntry::AddFiles(IFtsTransferJob* job) {
    const auto info = TaskInfo();
    const std::string folder = FlagFolder(*info);
    const bool setup = IsSetupCase(*info);
    // A setup has no installed copy to compare against. Other tasks skip each file whose installed
    // copy already has the listed checksum.
    const std::string installFolder = setup ? std::string() : ReadInstallLocation(*info);
    TiXmlDocument document;
    if (!files::LoadXmlFile(document, (folder + "update.xml").c_str())) return -2;
    TiXmlElement* files = document.RootElement();
    if (!files || std::string(files->Value()) != "files") return -3;
    presentBytes = 0;
    neededBytes = 0;
    CSoftwareManagerCore* core = Core();
    struct Listed {
        std::string name, path, serverName, serverPath;
        uint32_t checksum;
        int size;
        bool compressed;
    };
    std::vector<Listed> listed;
    for (TiXmlElement* element = files->FirstChildElement("file"); element; element = element->NextSiblingElement("file")) {
        Listed file;
        file.name = Text(element->Attribute("name"));
        file.path = Text(element->Attribute("path"));
        file.serverName = Text(element->Attribute("servername"));
        file.serverPath = Text(element->Attribute("serverpath"));
        // The checksum is parsed as decimal. A missing attribute becomes "" and so parses as 0, as
        // do the size and the compressed flag.
        file.checksum = static_cast<uint32_t>(strtoul(Text(element->Attribute("checksum")).c_str(), nullptr, 10));
        file.size = atoi(Text(element->Attribute("size")).c_str());
        file.compressed = atoi(Text(element->Attribute("compressed")).c_str()) == 1;
        // A list that names anything outside its folders is refused whole.
        if (!IsSafeFileName(file.name) || !IsSafeRelativePath(file.path) || !IsSafeFileName(file.serverName) ||
            !IsSafeRelativePath(file.serverPath))
            return -2;
        listed.push_back(file);
    }
    int added = 0;
    for (const Listed& file : listed) {
        // Set before any skip, so in a setup case setupFileName ends as the last listed name.
        // Install runs that file.
        if (setup) setupFileName = file.name;
        uint32_t crc = 0;
        // A file skipped because its installed copy is current adds nothing to presentBytes.
        if (!installFolder.empty()) {
            const std::string installed = JoinPath(JoinPath(installFolder, file.path), file.name);
            if (core && files::IsExistingFile(installed) && core->CalcFileCrc32(installed.c_str(), &crc) && crc == file.checksum)
                continue;
        }
        const std::string target = folder + file.path;
        // Only kind 1 reuses a copy staged by an earlier run. A matching copy counts its size into
        // presentBytes. A mismatching one is deleted, so the transfer writes the file fresh.
        if (taskKind == 1) {
            const std::string staged = JoinPath(target, file.name);
            if (files::IsExistingFile(staged)) {
                if (core && core->CalcFileCrc32(staged.c_str(), &crc) && crc == file.checksum) {
                    presentBytes += static_cast<uint32_t>(file.size);
                    continue;
                }
                DeleteFileA(staged.c_str());
            }
        }
        CreateFolders(target, false);
        FtsFileInfo transferFile;
        transferFile.LocalPath = target;
        transferFile.LocalName = file.name;
        transferFile.ServerName = file.serverName;
        transferFile.ServerPath = JoinPath(ServerFolder(*info), file.serverPath);
        transferFile.CRC = static_cast<int>(file.checksum);
        transferFile.Size = file.size;
        transferFile.IsCompress = file.compressed;
        job->AddFile(transferFile);
        ++added;
        ManagerLog(MLOG_INFO, "[%d:%s]开始下载文件 %s%s.", id, info->name.c_str(), transferFile.ServerPath.c_str(), file.name.c_str());
    }
    // neededBytes was cleared above and doneBytes is not touched here, so this percent reflects
    // presentBytes until transfer notices set the totals.
    UpdatePercentAndSpeed();
    return added;
}

// Example: n=800, d=200, p=200 gives (400*100/1000)+0.49 = 40.49, which becomes 40. When d >= n
// the result is 100, which covers n=0 with p>0, where everything was already present. When n and p
// are both 0 the result is 0.
void CSoftwareEntry::UpdatePercentAndSpeed() {
    const uint32_t n = neededBytes, d = doneBytes, p = presentBytes;
    int value;
    if (n == 0 && p == 0) value = 0;
    else if (d >= n) value = 100;
    else value = static_cast<int>((static_cast<double>(d) + p) * 100.0 / (static_cast<double>(n) + p) + 0.49);
    percent = value > 100 ? 100 : value;
    // The unsigned tick difference stays correct across a wrap. The speed is bytes per second
    // since startBytes; for example, 50000 bytes over 2000 ms gives 25000.
    const DWORD elapsed = GetTickCount() - startTick;
    speed = elapsed ? static_cast<int>(static_cast<double>(d - startBytes) * 1000.0 / elapsed) : 0;
}

// Freezes the current record as the task's record. Folders, CRCs and names read later through
// TaskInfo then no longer follow new records.
bool CSoftwareEntry::BeginTask() {
    const auto info = Info();
    // The version names the task's folders: only a version text may do so.
    if (!IsVersionText(info->version)) return false;
    m_taskInfo.Set(info);
    return true;
}

// Step 1 begins the task and settles earlier installations. The option and the callback are
// created once, then a job is made in the slot of the current step. Step 1 queues the flag file
// and moves to step 2 on this same job when the flag is already in place. Returns -1 on failure, 0
// when there is nothing to download, and otherwise the result of job->Start().
int CSoftwareEntry::StartTask() {
    if (taskStep == 1 && !BeginTask()) {
        taskStep = 0;
        return -1;
    }
    // Before anything of the task reads the installed files: the download skips files whose
    // installed copy is current already, which an earlier installation undone afterwards would
    // take back, leaving files the package then lacks.
    if (taskStep == 1 && !SettleEarlierInstallations()) return -1;
    const auto info = TaskInfo();
    const std::string& name = info->name;
    CSoftwareManagerCore* core = Core();
    CFtsLibLoader* fts = owner ? &owner->FtsLib() : nullptr;
    // The option is kept for the entry's later steps and runs. The proxy settings are read only
    // when it is first made.
    if (!transfer.option) {
        IFtsOption* option = fts && fts->NewFtsOption ? fts->NewFtsOption() : nullptr;
        if (!option) return -1;
        option->AddRef();
        transfer.option = option;
        if (core) {
            core->Config().LoadProxy(nullptr);
            const ManagerSettings& s = core->Settings();
            option->SetOption(core->Config().GetProxyTypeName().c_str(), s.proxyAddress.c_str(), s.proxyPort,
                              s.proxyUser.c_str(), s.proxyPassword.c_str(), s.fileServers.c_str());
        }
    }
    // Only made when none is set, so a callback installed earlier through SetCallBack is kept.
    if (!transfer.callback) transfer.callback = new CEntryCallBack(this, false);
    IFtsTransferJob* job = NewJob(taskStep);
    if (!job) return -1;
    job->SetCallBack(transfer.callback);
    if (taskStep == 1) {
        SetStep(1);
        // When the flag is current, the listed files go onto the job just made in slot 1.
        if (AddFlagFile(job) == 0) taskStep = 2;
    }
    if (taskStep == 2) {
        int added = AddFiles(job);
        if (added < 0) {
            ManagerLog(MLOG_INFO, "[%d:%s]旗标文件无法解析.", id, name.c_str());
            taskStep = 0;
        } else if (added == 0) {
            // Nothing left to fetch. Kind 2 ends at step 0. Other kinds go to step 3 and report
            // the download finished without starting the job.
            if (taskKind == 2) {
                ManagerLog(MLOG_INFO, "[%d:%s]资源文件已下载.", id, name.c_str());
                taskStep = 0;
            } else {
                taskStep = 3;
                ManagerLog(MLOG_INFO, "[%d:%s]升级文件已下载.", id, name.c_str());
                if (core) core->PostCommand(SMC_DOWNLOAD_FINISHED, id);
            }
            return 0;
        }
    }
    ManagerLog(MLOG_INFO, "[%d:%s]任务开始...", id, name.c_str());
    return job->Start();
}

// Always restarts from the flag step, so the flag file and every staged file are checked again.
int CSoftwareEntry::ResumeTask() {
    SetStep(1);
    return StartTask();
}

// Pause and Cancel differ only in what they return when no job is current: 1 here, 0 for Cancel.
int CSoftwareEntry::PauseTask() {
    taskStep = 0;
    return transfer.current ? transfer.current->Cancel() : 1;
}

int CSoftwareEntry::CancelTask() {
    taskStep = 0;
    return transfer.current ? transfer.current->Cancel() : 0;
}

// The entry takes ownership of the callback; ReleaseTransfer deletes it later. A running task is
// cancelled and given 100 ms before the old callback is deleted.
void CSoftwareEntry::SetCallBack(CEntryCallBack* callback) {
    const std::string name = Info()->name;
    if (transfer.callback) {
        if (IsTaskRunning()) {
            ManagerLog(MLOG_WARN, "[%d:%s]已设置的回显模式正在使用,开始取消任务.", id, name.c_str());
            CancelTask();
            Sleep(100);
        }
        delete transfer.callback;
    }
    ManagerLog(MLOG_WARN, "[%d:%s]设置的回显模式成功.", id, name.c_str());
    transfer.callback = callback;
}

// A failure for a nonzero id posts a change and logs, unless lastOperation is 2 or 4, and then
// returns. A failure for id 0 goes on to the report below like any other notice.
void CSoftwareEntry::OnTransferProgress(int status, const FtsNotifyInfo* notice, int step) {
    const auto info = TaskInfo();
    const std::string& name = info->name;
    const DWORD now = GetTickCount();
    const char* tag = "";
    int code = SMC_SOFTWARE_CHANGED;
    int level = MLOG_INFO;
    if (status == FTS_NOTIFY_FAILED) {
        tag = "[失败]";
        if (id != 0) {
            if (lastOperation != 2 && lastOperation != 4) {
                if (CSoftwareManagerCore* core = Core()) core->PostCommand(SMC_SOFTWARE_CHANGED, id);
                ManagerLog(MLOG_ERROR, "[%d:%s]下载失败!", id, name.c_str());
            }
            return;
        }
    } else if (status == FTS_NOTIFY_FINISHED) {
        tag = "[完成]";
        code = SMC_PROGRESS;
    } else if (status == FTS_NOTIFY_PROGRESS) {
        // Progress notices are reported at most once a second. Finished and other notices always
        // pass.
        if (now - lastProgressTick < 1000) return;
        lastProgressTick = now;
        tag = "[进度]";
        code = SMC_PROGRESS;
    } else {
        level = MLOG_WARN;
    }
    const uint32_t downloaded = notice ? notice->DownloadedBytes : 0;
    const uint32_t total = notice ? notice->TotalBytes : 0;
    if (notice) SetCurrentFile(notice->FileName.substr(0, 255));
    // In step 1 the total is the record's size, and the flag's downloaded bytes become baseBytes.
    // In later steps the step's bytes are added to that base. Example: with a base of 3000 and a
    // notice of 10000 of 50000 bytes, needed is 53000 and done is 13000.
    if (step == 1) {
        neededBytes = static_cast<uint32_t>(info->size);
        doneBytes = baseBytes = downloaded;
    } else {
        neededBytes = baseBytes + total;
        doneBytes = baseBytes + downloaded;
    }
    UpdatePercentAndSpeed();
    char line[1024];
    if (step == 1) {
        snprintf(line, sizeof line, "[%d:%s]下载旗标%s %u/%u 进度:(已下载%d 上次%d 本需%d 旗标%d)%d 速率:%d 时间:%u.", id, name.c_str(), tag,
                 downloaded, total, static_cast<int>(doneBytes), static_cast<int>(presentBytes), static_cast<int>(neededBytes),
                 static_cast<int>(baseBytes), percent, speed, static_cast<unsigned>(startTick));
    } else {
        snprintf(line, sizeof line, "[%d:%s]下载资源%s %u/%u 进度:(已下载%d 上次%d 本需%d 旗标%d)%d 速率:(起始字节%d 时间%u:%u)%d .", id,
                 name.c_str(), tag, downloaded, total, static_cast<int>(doneBytes), static_cast<int>(presentBytes),
                 static_cast<int>(neededBytes), static_cast<int>(baseBytes), percent, static_cast<int>(startBytes),
                 static_cast<unsigned>(now), static_cast<unsigned>(startTick), speed);
    }
    // With lastOperation 2 or 4 the counters are still updated above, but nothing is posted or
    // logged.
    if (lastOperation == 2 || lastOperation == 4) return;
    if (CSoftwareManagerCore* core = Core()) core->PostCommand(code, id);
    ManagerLog(level, "%s", line);
}

// Notices are ignored once the core closes. Progress is forwarded only for kind 1 tasks or a
// forced upgrade. On a finish, step 1 moves to 2 through StartTask and a new job, and step 2 moves
// to 3 and posts that the download finished. Exceptions are swallowed, and the result is always 0.
int CEntryCallBack::OnNotify(int status, FtsNotifyInfo* info) {
    try {
        CSoftwareManagerCore* core = Core();
        if (!core || core->closing) return 0;
        CSoftwareEntry* entry = m_entry;
        const std::string name = entry->TaskInfo()->name;
        if (entry->taskKind == 1 || m_forcedUpgrade) entry->OnTransferProgress(status, info, entry->taskStep);
        if (status == FTS_NOTIFY_FAILED) {
            entry->taskStep = 0;
            // The upgrade dialog's task has no page to refresh: the window learns of the end here.
            if (m_forcedUpgrade) core->PostCommand(SMC_SOFTWARE_CHANGED, entry->id);
            return 0;
        }
        if (status != FTS_NOTIFY_FINISHED) return 0;
        // The job in the slot of the step that just finished is kept, being the one reporting. The
        // others are cancelled and released.
        entry->ReleaseJobs(entry->taskStep);
        if (entry->taskStep == 1) {
            entry->taskStep = 2;
            int result = entry->StartTask();
            char text[128] = "";
            if (result < 0) {
                snprintf(text, sizeof text, m_forcedUpgrade ? ",启动下载旗标文件任务失败，错误号:%d" : ",启动下载资源文件任务失败，错误号:%d",
                         result);
                // A forced upgrade that cannot go on ends as a failed one.
                core->PostCommand(SMC_SOFTWARE_CHANGED, entry->id);
            }
            ManagerLog(MLOG_INFO, m_forcedUpgrade ? "[%d:%s]下载旗标文件成功，开始下载升级文件 %s" : "[%d:%s]下载旗标文件成功，开始下载资源文件 %s",
                       entry->id, name.c_str(), text);
        } else if (entry->taskStep == 2) {
            entry->taskStep = 3;
            if (entry->taskKind == 1 || m_forcedUpgrade) {
                core->RequestDownloadCount(entry->id);
                // The local count is raised along with the request to the server, so the entry
                // shows the new count at once.
                entry->UpdateInfo([](SoftwareInfo& counted) { ++counted.downloadCount; });
                ManagerLog(MLOG_INFO, "[%d:%s]下载安装/升级资源文件成功,运行安装/升级程序.", entry->id, name.c_str());
            } else {
                ManagerLog(MLOG_INFO, "[%d:%s]下载资源文件成功.", entry->id, name.c_str());
            }
            core->PostCommand(SMC_DOWNLOAD_FINISHED, entry->id);
        }
    } catch (...) {
    }
    return 0;
}
