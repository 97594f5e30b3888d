/*
 * Keeps the catalogue: a list of CSoftwareEntry objects owned through unique_ptr, loaded from and
 * saved to an XML file, and refilled from the middleware's answer rows. These answers cover the
 * whole list, single pushed programs and resource configurations. States are recomputed from the
 * registry, and pushed records are queued until their entry has no running task. Start, pause,
 * resume and cancel commands are dispatched to the entries, and the page's script calls are fed
 * from them. m_catalogueLock is recursive because methods that hold it call FindSoftware and
 * SaveCatalogue, which take it again. m_pushLock guards the push queue and the enable-pending
 * list; where both locks are held it is always taken first. Page arguments are built under the
 * catalogue lock, and the script calls are made after it is released.
 */
#include "SoftwareListManager.h"

#include <cstdio>

#include "ManagerLog.h"
#include "ManagerNames.h"
#include "PathFunctions.h"
#include "PushPopups.h"
#include "SoftwareManagerCore.h"
#include "files/damaged_aside.h"
#include "files/file_load.h"
#include "files/safe_save.h"
#include "k9sdk.h"
#include "tinyxml.h"

namespace {

// The application/record skeleton that SaveCatalogue fills with item elements; the file declares
// the GB2312 encoding.
const char kTemplate[] =
    "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<application>\n<record>\n</record>\n</application>";

// A null from the XML or the unpacker becomes an empty string.
std::string Text(const char* text) { return text ? text : ""; }

// Newlines become "<br/>" for the page, so "a\nb" gives "a<br/>b"; a null text gives "".
std::string WithBreaks(const char* text) {
    std::string result;
    for (const char* c = text ? text : ""; *c; ++c) {
        if (*c == '\n') result += "<br/>";
        else result += *c;
    }
    return result;
}

// A flag character: '1' is 1, any other character 0, none leaves the default.
void ReadFlag(IK9UnPacker* unpacker, const char* name, int32_t& field) {
    char flag = unpacker->GetChar(name);
    // A '\0' result is treated as an absent field.
    if (flag != '\0') field = flag == '1' ? 1 : 0;
}

int Attribute(const TiXmlElement* item, const char* name, int fallback = 0) {
    int value = fallback;
    // A missing or non-integer attribute leaves value alone, so the fallback is returned.
    item->QueryIntAttribute(name, &value);
    return value;
}

// The result may be null; every caller here checks it before use.
CSoftwareManagerCore* Core() { return CSoftwareManagerCore::GetInstance(0); }

// A version that arrives from outside (answers, the catalogue file), checked where it enters: a
// text that is no version is kept as none, so no folder, saved file, installer or comparison ever
// takes it. The program stays listed.
std::string CheckedVersion(const char* text, int id, const char* field) {
    const std::string version = Text(text);
    // For example, "1.2.3" is kept as it is, while "1..2" is logged and becomes "".
    if (IsVersionText(version)) return version;
    ManagerLog(MLOG_WARN, "软件[%d]的%s[%s]不是版本号,作无版本处理.", id, field, version.c_str());
    return std::string();
}

}  // namespace

// The path is cut to its first 255 characters.
CSoftwareListManager::CSoftwareListManager(const std::string& path, bool load) : m_path(path.substr(0, 255)) {
    if (load) LoadCatalogue();
}

CSoftwareListManager::~CSoftwareListManager() {
    // Entries are destroyed first, each releasing its transfer in its destructor, and only then is
    // m_fts unloaded.
    m_catalogue.clear();
    m_pushQueue.clear();
    m_fts.Unload();
}

int CSoftwareListManager::LoadCatalogue() {
    TiXmlDocument document;
    // The file is parsed before the lock is taken; only the list's changes happen under it.
    const files::FileLoad loaded = files::LoadXmlDocument(document, m_path.c_str());
    std::lock_guard<std::recursive_mutex> hold(m_catalogueLock);
    // The flag is cleared on every load; only a damaged file that cannot be set aside sets it
    // again.
    m_keepDamagedFile = false;
    // A missing file is an empty catalogue, not an error.
    if (loaded == files::FileLoad::Missing) return 0;
    if (loaded == files::FileLoad::Damaged) KeepDamagedCatalogue();
    // A damaged file returns -1 after it has been set aside, as do any other failures.
    if (loaded != files::FileLoad::Loaded) return -1;
    TiXmlElement* root = document.RootElement();
    TiXmlElement* record = root ? root->FirstChildElement("record") : nullptr;
    // NextSiblingElement() without a name moves to any following element, not only to "item"
    // elements.
    for (TiXmlElement* item = record ? record->FirstChildElement("item") : nullptr; item; item = item->NextSiblingElement()) {
        std::unique_ptr<CSoftwareEntry> entry(new CSoftwareEntry(this));
        entry->id = Attribute(item, "id");
        SoftwareInfo info;
        info.name = Text(item->Attribute("name"));
        info.exe = Text(item->Attribute("exe"));
        info.icon = Text(item->Attribute("ico"));
        info.type = Attribute(item, "type");
        info.version = CheckedVersion(item->Attribute("version"), entry->id, "version");
        info.regKey = Text(item->Attribute("reglocal"));
        info.size = Attribute(item, "size");
        info.date = Attribute(item, "date");
        info.company = Text(item->Attribute("company"));
        info.setupServerFolder = Text(item->Attribute("dldir"));
        info.upgradeServerFolder = Text(item->Attribute("ugdir"));
        info.downloadCount = Attribute(item, "downcount");
        info.md5 = Text(item->Attribute("md5"));
        item->QueryDoubleAttribute("grade", &info.grade);
        // CRCs are stored as signed integer attributes and cast back to their unsigned bit
        // pattern.
        info.setupFlagCrc = static_cast<uint32_t>(Attribute(item, "setupflagcrc"));
        info.setupFlagSize = Attribute(item, "setupflagsize");
        info.upgradeFlagCrc = static_cast<uint32_t>(Attribute(item, "upgradeflagcrc"));
        info.upgradeFlagSize = Attribute(item, "upgradeflagsize");
        // The item's first child, normally its text, becomes the caption.
        if (const TiXmlNode* first = item->FirstChild()) info.caption = Text(first->Value());
        entry->SetInfo(info);
        // The state saved in the file is not read; it is recomputed from the registry.
        entry->state = entry->ComputeState();
        m_catalogue.push_back(std::move(entry));
    }
    return static_cast<int>(m_catalogue.size());
}

// Warnings, not errors: the error level's box would hold up the start for a file that the next
// catalogue answer makes anew.
void CSoftwareListManager::KeepDamagedCatalogue() {
    std::string keptAs;
    unsigned long error = 0;
    if (files::KeepDamagedFileAside(m_path.c_str(), keptAs, &error)) {
        ManagerLog(MLOG_WARN, "加载XML[%s]失败!已损坏的文件保留为[%s]", m_path.c_str(), keptAs.c_str());
        return;
    }
    // While this is set, SaveCatalogue leaves the damaged file untouched until the next
    // LoadCatalogue.
    m_keepDamagedFile = true;
    ManagerLog(MLOG_WARN, "加载XML[%s]失败!已损坏的文件无法另行保留,错误[%lu],不覆盖保存", m_path.c_str(), error);
}

int CSoftwareListManager::SaveCatalogue() {
    std::lock_guard<std::recursive_mutex> hold(m_catalogueLock);
    if (m_keepDamagedFile) return 0;
    if (m_catalogue.empty()) {
        // An empty catalogue deletes the file instead of writing an empty record.
        DeleteFileA(m_path.c_str());
        return 0;
    }
    TiXmlDocument document;
    document.Parse(kTemplate);
    TiXmlElement* root = document.RootElement();
    TiXmlElement* record = root ? root->FirstChildElement("record") : nullptr;
    if (!record) return 0;
    for (const auto& entry : m_catalogue) {
        // Disabled entries are not written, so they are gone after the next load.
        if (entry->disabled) continue;
        const auto info = entry->Info();
        TiXmlElement item("item");
        item.SetAttribute("id", entry->id);
        item.SetAttribute("name", info->name.c_str());
        item.SetAttribute("exe", info->exe.c_str());
        item.SetAttribute("type", info->type);
        item.SetAttribute("ico", info->icon.c_str());
        item.SetAttribute("version", info->version.c_str());
        item.SetAttribute("state", entry->state);
        record->InsertEndChild(item);
    }
    // Replaced whole; while the main program holds it open to read, the new bytes go into it in
    // place, and a failure midway may leave new and old bytes mixed (files::kErrorPartlyWritten).
    if (!files::SaveXmlSafely(document, m_path.c_str())) {
        // A warning, not an error: the error level's box would stop a transfer or callback thread
        // until the customer closes it, for a file whose entries stay right in memory for this run.
        ManagerLog(MLOG_WARN, "保存XML[%s]失败!错误[%lu]", m_path.c_str(), GetLastError());
        return 0;
    }
    // The count includes disabled entries that were not written.
    return static_cast<int>(m_catalogue.size());
}

CSoftwareEntry* CSoftwareListManager::FindSoftware(int id) {
    std::lock_guard<std::recursive_mutex> hold(m_catalogueLock);
    for (const auto& entry : m_catalogue) {
        // Returns the first match as a raw pointer; the list keeps ownership.
        if (entry->id == id) return entry.get();
    }
    return nullptr;
}

int CSoftwareListManager::GetCount() {
    std::lock_guard<std::recursive_mutex> hold(m_catalogueLock);
    return static_cast<int>(m_catalogue.size());
}

void CSoftwareListManager::FillFromRow(CSoftwareEntry& entry, IK9UnPacker* u, bool withMinimum) {
    entry.id = u->GetInt("soft_id");
    // Built aside and put in place whole: readers on other threads see the old record or this one.
    SoftwareInfo info = *entry.Info();
    info.name = Text(u->GetStr("soft_name"));
    info.icon = Text(u->GetStr("soft_icon"));
    info.bigIcon = Text(u->GetStr("soft_big_icon"));
    info.caption = WithBreaks(u->GetStr("soft_caption"));
    info.downloadCount = u->GetInt("soft_download_num");
    info.exe = Text(u->GetStr("soft_exename"));
    info.regKey = Text(u->GetStr("soft_reg_path"));
    info.company = Text(u->GetStr("soft_company"));
    info.grade = u->GetDouble("recom_level");
    info.version = CheckedVersion(u->GetStr("soft_version"), entry.id, "soft_version");
    // Only single answers carry a minimum; list answers keep the previous one.
    if (withMinimum) info.minVersion = CheckedVersion(u->GetStr("soft_min_version"), entry.id, "soft_min_version");
    info.size = u->GetInt("soft_size");
    info.md5 = Text(u->GetStr("soft_md5"));
    info.setupServerFolder = Text(u->GetStr("soft_install_path"));
    info.upgradeServerFolder = Text(u->GetStr("soft_complete_path"));
    info.upgradeNote = WithBreaks(u->GetStr("soft_upgrade_note"));
    info.date = u->GetInt("soft_publish_date");
    // CRCs travel as the int32 bit pattern of the unsigned value.
    info.setupFlagCrc = static_cast<uint32_t>(u->GetInt("upd_insfile_crc"));
    info.setupFlagSize = u->GetInt("upd_insfile_size");
    info.upgradeFlagCrc = static_cast<uint32_t>(u->GetInt("upd_comfile_crc"));
    info.upgradeFlagSize = u->GetInt("upd_comfile_size");
    // Defaults come before ReadFlag: reminders are on, and a full setup is on for every id but 0.
    // An absent flag keeps these defaults.
    info.remindFlag = 1;
    info.fullSetupFlag = entry.id == 0 ? 0 : 1;
    ReadFlag(u, "soft_instal_flag", info.remindFlag);
    ReadFlag(u, "soft_force_upgrade", info.fullSetupFlag);
    entry.SetInfo(info);
    entry.state = entry.ComputeState();
}

int CSoftwareListManager::OnSoftwareListAnswer(IK9UnPacker* unpacker) {
    if (!unpacker || unpacker->GetRowCount() <= 0) return 0;
    std::lock_guard<std::recursive_mutex> hold(m_catalogueLock);
    for (; !unpacker->IsEOF(); unpacker->Next()) {
        const int id = unpacker->GetInt("soft_id");
        CSoftwareEntry* entry = FindSoftware(id);
        std::unique_ptr<CSoftwareEntry> fresh;
        if (!entry) {
            fresh.reset(new CSoftwareEntry(this));
            entry = fresh.get();
        }
        entry->disabled = 0;
        // Clearing disabled first means a listed program reappears in the next saved file.
        FillFromRow(*entry, unpacker, false);
        // Id 0 is the main program; its install folder is recorded in the settings.
        if (entry->id == 0) {
            const std::string folder = entry->ReadInstallLocation();
            CSoftwareManagerCore* core = Core();
            if (!folder.empty() && core) core->Settings().mainProgramFolder = folder;
        }
        // A new entry joins the list only after it has been filled.
        if (fresh) m_catalogue.push_back(std::move(fresh));
    }
    // The file is rewritten after every list answer.
    SaveCatalogue();
    return static_cast<int>(m_catalogue.size());
}

int CSoftwareListManager::OnSoftwareAnswer(IK9UnPacker* unpacker, int* forced) {
    *forced = 0;
    if (!unpacker || unpacker->GetRowCount() <= 0) return 0;
    CSoftwareManagerCore* core = Core();
    // m_pushLock is held for the whole answer, and the catalogue lock is taken inside it, in the
    // same order as PopPushQueue.
    std::lock_guard<std::mutex> holdQueue(m_pushLock);
    if (unpacker->IsEOF()) return -1;
    CSoftwareEntry fresh(this);
    // fresh is a stack entry, outside the catalogue, used to compute the state and hold the
    // record.
    FillFromRow(fresh, unpacker, true);
    const int id = fresh.id;
    if (id == 0 && core && core->pendingProgramId >= 0) {
        const auto info = fresh.Info();
        // An upgrade is forced only when a minimum is set, a newer version is published and the
        // installed version is below that minimum.
        if (!info->minVersion.empty() && fresh.state == STATE_NEWER_PUBLISHED &&
            CSoftwareEntry::IsBelowVersion(fresh.ReadDisplayVersion(), info->minVersion)) {
            std::lock_guard<std::recursive_mutex> hold(m_catalogueLock);
            bool replaced = false;
            for (auto& entry : m_catalogue) {
                if (entry->id == id) {
                    // The record is replaced whole; the entry, its task and its transfer stay.
                    entry->SetInfo(*info);
                    entry->state = fresh.state;
                    entry->localVersion = fresh.localVersion;
                    entry->disabled = 0;
                    replaced = true;
                    break;
                }
            }
            // When the catalogue has no id 0 yet, a copy of fresh is added.
            if (!replaced) m_catalogue.emplace_back(new CSoftwareEntry(fresh));
            ManagerLog(MLOG_INFO, "[%d:%s]请求强制升级.", id, info->name.c_str());
            *forced = 1;
            return id;
        }
        // Without a forced upgrade, the main program asks for the list again and registers for
        // pushes again.
        core->RequestSoftwareList();
        core->SendPacket_AutoPushRegister();
        return id;
    }
    // A pending enable for the id is consumed and marks the record as type 512; any other record
    // is type 32.
    const int type = TakeEnablePendingLocked(id) ? 512 : 32;
    fresh.UpdateInfo([type](SoftwareInfo& info) { info.type = type; });
    // The queued copy carries the type that PopPushQueue later hands back as the kind.
    m_pushQueue.push_back(fresh);
    return id;
}

int CSoftwareListManager::OnResourceAnswer(IK9UnPacker* unpacker) {
    // -1 is returned for no rows as well as for no new configuration.
    if (!unpacker || unpacker->GetRowCount() <= 0 || unpacker->IsEOF()) return -1;
    CSoftwareManagerCore* core = Core();
    std::lock_guard<std::recursive_mutex> hold(m_catalogueLock);
    for (; !unpacker->IsEOF(); unpacker->Next()) {
        CSoftwareEntry* entry = FindSoftware(unpacker->GetInt("soft_id"));
        if (!entry) continue;
        const std::string folder = Text(unpacker->GetStr("soft_config_path"));
        const uint32_t crc = static_cast<uint32_t>(unpacker->GetInt("upd_cfgfile_crc"));
        const int32_t size = unpacker->GetInt("upd_cfgfile_size");
        // The lambda runs synchronously inside Update under the holder's lock, so capturing the
        // locals by reference is enough.
        entry->UpdateInfo([&](SoftwareInfo& info) {
            info.resourceServerFolder = folder;
            info.resourceFlagCrc = crc;
            info.resourceFlagSize = size;
        });
        // Only the main program's configuration number is compared with the settings.
        if (entry->id != 0 || !core) continue;
        const int number = unpacker->GetInt("config_no");
        if (number != core->Settings().hallConfigNo) {
            ManagerLog(MLOG_INFO, "软件[%d:%s]已有新配置资源[%s]发布,配置编号%d->%d", entry->id, entry->Info()->name.c_str(),
                       Text(unpacker->GetStr("soft_upgrade_note")).c_str(), core->Settings().hallConfigNo, number);
            // Kept until the package is installed: a failed install asks for it again.
            entry->pendingConfigNo = number;
            // The first new configuration ends the answer; any rows after it are not read.
            return 0;
        }
    }
    return -1;
}

void CSoftwareListManager::ScanStates() {
    CSoftwareManagerCore* core = Core();
    std::lock_guard<std::recursive_mutex> hold(m_catalogueLock);
    int upgradeable = 0;
    bool changed = false;
    for (auto& entry : m_catalogue) {
        if (entry->disabled) continue;
        const int state = entry->ComputeState();
        // Disabled entries are neither counted nor recomputed.
        if (state == STATE_NEWER_PUBLISHED) ++upgradeable;
        if (state != entry->state) {
            ManagerLog(MLOG_INFO, "[%s]状态变化，%d->%d.", entry->Info()->name.c_str(), entry->state, state);
            entry->state = state;
            changed = true;
            // The page is told about each changed entry separately.
            if (core) core->PostCommand(SMC_SOFTWARE_CHANGED, entry->id);
        }
    }
    // The file is saved once, after all states have been recomputed.
    if (changed) SaveCatalogue();
    if (upgradeable != m_lastReportedCount) {
        // The new count is reported after a two-second wait, and only when it differs from the
        // last one reported.
        Sleep(2000);
        if (core) core->NotifyUpgradeCount(upgradeable);
        m_lastReportedCount = upgradeable;
    }
}

int CSoftwareListManager::HasRunningTask() {
    std::lock_guard<std::recursive_mutex> hold(m_catalogueLock);
    for (const auto& entry : m_catalogue) {
        // Only download and upgrade tasks (kind 1) in steps 1 to 3 count.
        if (entry->taskKind == 1 && entry->IsTaskRunning()) {
            ManagerLog(MLOG_INFO, "软件[%d:%s]存在任务，任务类型%d!", entry->id, entry->Info()->name.c_str(), entry->taskStep);
            return 1;
        }
    }
    return 0;
}

int CSoftwareListManager::RemindNotInstalled() {
    CSoftwareManagerCore* core = Core();
    const int stay = core ? core->Settings().forceSetupStayTime : 15;
    // Ids and names are collected under the lock; the popups are added after it has been released.
    std::vector<std::pair<int, std::string>> due;
    {
        std::lock_guard<std::recursive_mutex> hold(m_catalogueLock);
        for (const auto& entry : m_catalogue) {
            const auto info = entry->Info();
            if (info->remindFlag == 1 && entry->state == STATE_NOT_INSTALLED) due.emplace_back(entry->id, info->name);
        }
    }
    for (const auto& program : due) {
        char text[512];
        // snprintf cuts a long name so the text fits in 512 bytes.
        snprintf(text, sizeof text, "系统检测到您的机器未安装【%s】", program.second.c_str());
        // Kind 4 popups stay for the settings' forceSetupStayTime, or for 15 seconds without a
        // core.
        AddPopup(program.first, "软件管家提醒您", text, 4, stay);
    }
    return static_cast<int>(due.size());
}

int CSoftwareListManager::PopPushQueue(int* kind) {
    *kind = 0;
    std::lock_guard<std::mutex> holdQueue(m_pushLock);
    std::lock_guard<std::recursive_mutex> hold(m_catalogueLock);
    for (auto record = m_pushQueue.begin(); record != m_pushQueue.end(); ++record) {
        CSoftwareEntry* entry = FindSoftware(record->id);
        // A record whose entry is running a task stays queued; the first record that is not
        // blocked is taken.
        if (entry && entry->IsTaskRunning()) continue;
        if (!entry) {
            // An unknown id is added as a copy of the queued record.
            m_catalogue.emplace_back(new CSoftwareEntry(*record));
        } else {
            // The whole new package record: its folders, flag files and flags belong to the version.
            // Only the resource package's data, which the push does not carry, stays.
            const auto current = entry->Info();
            SoftwareInfo info = *record->Info();
            // The entry's current type is kept as well.
            info.type = current->type;
            info.resourceServerFolder = current->resourceServerFolder;
            info.resourceFlagCrc = current->resourceFlagCrc;
            info.resourceFlagSize = current->resourceFlagSize;
            entry->SetInfo(info);
        }
        const auto info = record->Info();
        ManagerLog(MLOG_INFO, "主推队列取出[%d:%s] 版本:%s", record->id, info->name.c_str(), info->version.c_str());
        *kind = info->type;
        const int id = record->id;
        // The function returns right after the erase, so the erased iterator is never advanced.
        m_pushQueue.erase(record);
        return id;
    }
    // -1 is returned when the queue is empty or every record in it is blocked.
    return -1;
}

void CSoftwareListManager::AddEnablePending(int id) {
    std::lock_guard<std::mutex> hold(m_pushLock);
    m_enablePending.push_back(id);
}

bool CSoftwareListManager::TakeEnablePending(int id) {
    std::lock_guard<std::mutex> hold(m_pushLock);
    // The Locked variant expects m_pushLock to be held already, as OnSoftwareAnswer holds it.
    return TakeEnablePendingLocked(id);
}

bool CSoftwareListManager::TakeEnablePendingLocked(int id) {
    // Only the first occurrence is removed; an id added twice needs two takes.
    for (auto pending = m_enablePending.begin(); pending != m_enablePending.end(); ++pending) {
        if (*pending == id) {
            m_enablePending.erase(pending);
            return true;
        }
    }
    return false;
}

int CSoftwareListManager::Operate(int id, int operation, int kind) {
    static const char* const kNames[] = {"", "开始", "暂停", "恢复", "取消", "其它"};
    // Operations outside 0 to 5 are logged under the last name.
    const char* name = operation >= 0 && operation <= 5 ? kNames[operation] : "其它";
    CSoftwareEntry* entry = FindSoftware(id);
    if (!entry) {
        ManagerLog(MLOG_ERROR, "软件[%d]不存在，操作[%s]失败!", id, name);
        return -1;
    }
    // Starting a program closes its popup.
    if (operation == 1) CAutoPushMsgMgr::GetInstance().ClosePopupOf(id);
    // The kind and operation are recorded even for an operation that the switch then ignores.
    entry->taskKind = kind;
    entry->lastOperation = operation;
    int result = 0;
    switch (operation) {
    case 1:
        if (kind == 1) {
            // A download request for an installed, current program just starts it.
            if (entry->ComputeState() == STATE_CURRENT) {
                entry->Run();
                return 0;
            }
            // A task left at step 3 is cleared, so the running-task check below does not refuse
            // the new one.
            if (entry->taskStep == 3) entry->taskStep = 0;
        }
        if (entry->IsTaskRunning()) {
            ManagerLog(MLOG_WARN, "软件[%d]已有下载任务，停止[%s]操作!", id, name);
            return 0;
        }
        entry->SetStep(1);
        result = entry->StartTask();
        // Progress is shown for kind 1 whether or not the task started.
        if (kind == 1) ShowProgress(id);
        break;
    case 2:
        result = entry->PauseTask();
        break;
    case 3:
        result = entry->ResumeTask();
        break;
    case 4:
        // The detail view is shown before the cancel is attempted.
        ShowDetail(id);
        result = entry->CancelTask();
        break;
    default:
        // Unknown operations return 0 without being logged.
        return 0;
    }
    const char* kindName = kind == 1 ? "下载/升级" : "资源";
    const std::string program = entry->Info()->name;
    if (result != 0) ManagerLog(MLOG_ERROR, "操作[%s]软件[%d:%s]%s失败[%d]!", name, id, program.c_str(), kindName, result);
    else ManagerLog(MLOG_INFO, "操作[%s]软件[%d:%s]%s开始...", name, id, program.c_str(), kindName);
    return result;
}

int CSoftwareListManager::ShowList() {
    if (!m_page) return 0;
    // The texts are made under the lock; the page is called without it.
    std::vector<std::vector<std::string>> lists;
    {
        std::lock_guard<std::recursive_mutex> hold(m_catalogueLock);
        for (auto& entry : m_catalogue) {
            std::vector<std::string> arguments = BuildPageArgs(*entry, PageForm::List);
            // The first row's leading argument is "true" and every later row's is "false".
            arguments.insert(arguments.begin(), lists.empty() ? "true" : "false");
            lists.push_back(std::move(arguments));
        }
    }
    for (const auto& arguments : lists) CallPageScript(m_page, "showList", arguments);
    // m_listed is set only when at least one row was sent to the page.
    if (!lists.empty()) m_listed = true;
    return static_cast<int>(lists.size());
}

bool CSoftwareListManager::PageArgs(int id, PageForm form, std::vector<std::string>* arguments) {
    std::lock_guard<std::recursive_mutex> hold(m_catalogueLock);
    CSoftwareEntry* entry = FindSoftware(id);
    if (!entry) return false;
    *arguments = BuildPageArgs(*entry, form);
    return true;
}

int CSoftwareListManager::UpdateListItem(int id) {
    std::vector<std::string> arguments;
    if (!PageArgs(id, PageForm::List, &arguments)) return 0;
    return CallPageScript(m_page, "updateList", arguments);
}

int CSoftwareListManager::ShowProgress(int id) {
    std::vector<std::string> arguments;
    // -1 is returned when the page is not ready or the id is unknown.
    if (!IsPageReady() || !PageArgs(id, PageForm::Progress, &arguments)) return -1;
    return CallPageScript(m_page, "showProgress", arguments);
}

int CSoftwareListManager::DisableButtons(int id) {
    std::vector<std::string> arguments;
    if (!PageArgs(id, PageForm::Detail, &arguments)) return -1;
    int result = CallPageScript(m_page, "unableBtn", arguments);
    {
        std::lock_guard<std::recursive_mutex> hold(m_catalogueLock);
        // The entry is disabled after the script call, and the save that follows leaves it out of
        // the file.
        if (CSoftwareEntry* entry = FindSoftware(id)) entry->disabled = 1;
        SaveCatalogue();
    }
    return result;
}

int CSoftwareListManager::ShowDetail(int id) {
    std::vector<std::string> arguments;
    if (!PageArgs(id, PageForm::Detail, &arguments)) return -1;
    return CallPageScript(m_page, "showDetail", arguments);
}

int CSoftwareListManager::ShowDownloading(int id) {
    int percentValue = 0, speed = 0;
    {
        std::lock_guard<std::recursive_mutex> hold(m_catalogueLock);
        CSoftwareEntry* entry = FindSoftware(id);
        if (!entry) return -1;
        percentValue = entry->percent;
        speed = entry->speed;
    }
    char percent[16];
    // The percentage is padded to three characters, so 7 becomes "  7".
    snprintf(percent, sizeof percent, "%3d", percentValue);
    return CallPageScript(m_page, "downloading", {std::to_string(id), percent, SpeedText(speed, true)});
}

int CSoftwareListManager::FocusSoft(int id) { return CallPageScript(m_page, "focusSoft", {std::to_string(id)}); }

void CSoftwareListManager::AddPopup(int id, const std::string& caption, const std::string& text, int kind, int staySeconds) {
    // Popups go through the shared CAutoPushMsgMgr instance rather than through this object.
    CAutoPushMsgMgr::GetInstance().AddPushmsg(PopupRecord{id, caption, text, kind, staySeconds});
}

std::vector<PopupRecord> CSoftwareListManager::TakePopups() { return CAutoPushMsgMgr::GetInstance().TakeQueued(); }
