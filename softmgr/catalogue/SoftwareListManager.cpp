#include "SoftwareListManager.h"

#include <cstdio>

#include "ManagerLog.h"
#include "ManagerNames.h"
#include "PushPopups.h"
#include "SoftwareManagerCore.h"
#include "k9sdk.h"
#include "tinyxml.h"

namespace {

const char kTemplate[] =
    "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<application>\n<record>\n</record>\n</application>";

std::string Text(const char* text) { return text ? text : ""; }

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
    if (flag != '\0') field = flag == '1' ? 1 : 0;
}

int Attribute(const TiXmlElement* item, const char* name, int fallback = 0) {
    int value = fallback;
    item->QueryIntAttribute(name, &value);
    return value;
}

CSoftwareManagerCore* Core() { return CSoftwareManagerCore::GetInstance(0); }

}  // namespace

CSoftwareListManager::CSoftwareListManager(const std::string& path, bool load) : m_path(path.substr(0, 255)) {
    if (load) LoadCatalogue();
}

CSoftwareListManager::~CSoftwareListManager() {
    m_catalogue.clear();
    m_pushQueue.clear();
    m_fts.Unload();
}

int CSoftwareListManager::LoadCatalogue() {
    if (GetFileAttributesA(m_path.c_str()) == INVALID_FILE_ATTRIBUTES) return 0;
    TiXmlDocument document;
    if (!document.LoadFile(m_path.c_str())) return -1;
    TiXmlElement* root = document.RootElement();
    TiXmlElement* record = root ? root->FirstChildElement("record") : nullptr;
    std::lock_guard<std::recursive_mutex> hold(m_catalogueLock);
    for (TiXmlElement* item = record ? record->FirstChildElement("item") : nullptr; item; item = item->NextSiblingElement()) {
        std::unique_ptr<CSoftwareEntry> entry(new CSoftwareEntry(this));
        entry->id = Attribute(item, "id");
        entry->name = Text(item->Attribute("name"));
        entry->exe = Text(item->Attribute("exe"));
        entry->icon = Text(item->Attribute("ico"));
        entry->type = Attribute(item, "type");
        entry->version = Text(item->Attribute("version"));
        entry->regKey = Text(item->Attribute("reglocal"));
        entry->size = Attribute(item, "size");
        entry->date = Attribute(item, "date");
        entry->company = Text(item->Attribute("company"));
        entry->setupServerFolder = Text(item->Attribute("dldir"));
        entry->upgradeServerFolder = Text(item->Attribute("ugdir"));
        entry->downloadCount = Attribute(item, "downcount");
        entry->md5 = Text(item->Attribute("md5"));
        item->QueryDoubleAttribute("grade", &entry->grade);
        entry->setupFlagCrc = static_cast<uint32_t>(Attribute(item, "setupflagcrc"));
        entry->setupFlagSize = Attribute(item, "setupflagsize");
        entry->upgradeFlagCrc = static_cast<uint32_t>(Attribute(item, "upgradeflagcrc"));
        entry->upgradeFlagSize = Attribute(item, "upgradeflagsize");
        if (const TiXmlNode* first = item->FirstChild()) entry->caption = Text(first->Value());
        entry->state = entry->ComputeState();
        m_catalogue.push_back(std::move(entry));
    }
    return static_cast<int>(m_catalogue.size());
}

int CSoftwareListManager::SaveCatalogue() {
    std::lock_guard<std::recursive_mutex> hold(m_catalogueLock);
    DeleteFileA(m_path.c_str());
    if (m_catalogue.empty()) return 0;
    TiXmlDocument document;
    document.Parse(kTemplate);
    TiXmlElement* root = document.RootElement();
    TiXmlElement* record = root ? root->FirstChildElement("record") : nullptr;
    if (!record) return 0;
    for (const auto& entry : m_catalogue) {
        if (entry->disabled) continue;
        TiXmlElement item("item");
        item.SetAttribute("id", entry->id);
        item.SetAttribute("name", entry->name.c_str());
        item.SetAttribute("exe", entry->exe.c_str());
        item.SetAttribute("type", entry->type);
        item.SetAttribute("ico", entry->icon.c_str());
        item.SetAttribute("version", entry->version.c_str());
        item.SetAttribute("state", entry->state);
        record->InsertEndChild(item);
    }
    document.SaveFile(m_path.c_str());
    return static_cast<int>(m_catalogue.size());
}

CSoftwareEntry* CSoftwareListManager::FindSoftware(int id) {
    std::lock_guard<std::recursive_mutex> hold(m_catalogueLock);
    for (const auto& entry : m_catalogue) {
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
    entry.name = Text(u->GetStr("soft_name"));
    entry.icon = Text(u->GetStr("soft_icon"));
    entry.bigIcon = Text(u->GetStr("soft_big_icon"));
    entry.caption = WithBreaks(u->GetStr("soft_caption"));
    entry.downloadCount = u->GetInt("soft_download_num");
    entry.exe = Text(u->GetStr("soft_exename"));
    entry.regKey = Text(u->GetStr("soft_reg_path"));
    entry.company = Text(u->GetStr("soft_company"));
    entry.grade = u->GetDouble("recom_level");
    entry.version = Text(u->GetStr("soft_version"));
    if (withMinimum) entry.minVersion = Text(u->GetStr("soft_min_version"));
    entry.size = u->GetInt("soft_size");
    entry.md5 = Text(u->GetStr("soft_md5"));
    entry.setupServerFolder = Text(u->GetStr("soft_install_path"));
    entry.upgradeServerFolder = Text(u->GetStr("soft_complete_path"));
    entry.upgradeNote = WithBreaks(u->GetStr("soft_upgrade_note"));
    entry.date = u->GetInt("soft_publish_date");
    // CRCs travel as the int32 bit pattern of the unsigned value.
    entry.setupFlagCrc = static_cast<uint32_t>(u->GetInt("upd_insfile_crc"));
    entry.setupFlagSize = u->GetInt("upd_insfile_size");
    entry.upgradeFlagCrc = static_cast<uint32_t>(u->GetInt("upd_comfile_crc"));
    entry.upgradeFlagSize = u->GetInt("upd_comfile_size");
    entry.state = entry.ComputeState();
    entry.remindFlag = 1;
    entry.fullSetupFlag = entry.id == 0 ? 0 : 1;
    ReadFlag(u, "soft_instal_flag", entry.remindFlag);
    ReadFlag(u, "soft_force_upgrade", entry.fullSetupFlag);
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
        FillFromRow(*entry, unpacker, false);
        if (entry->id == 0) {
            const std::string folder = entry->ReadInstallLocation();
            CSoftwareManagerCore* core = Core();
            if (!folder.empty() && core) core->Settings().mainProgramFolder = folder;
        }
        if (fresh) m_catalogue.push_back(std::move(fresh));
    }
    SaveCatalogue();
    return static_cast<int>(m_catalogue.size());
}

int CSoftwareListManager::OnSoftwareAnswer(IK9UnPacker* unpacker, int* forced) {
    *forced = 0;
    if (!unpacker || unpacker->GetRowCount() <= 0) return 0;
    CSoftwareManagerCore* core = Core();
    std::lock_guard<std::mutex> holdQueue(m_pushLock);
    if (unpacker->IsEOF()) return -1;
    CSoftwareEntry fresh(this);
    FillFromRow(fresh, unpacker, true);
    const int id = fresh.id;
    if (id == 0 && core && core->pendingProgramId >= 0) {
        if (!fresh.minVersion.empty() && fresh.state == STATE_NEWER_PUBLISHED &&
            CSoftwareEntry::IsBelowVersion(fresh.ReadDisplayVersion(), fresh.minVersion)) {
            std::lock_guard<std::recursive_mutex> hold(m_catalogueLock);
            bool replaced = false;
            for (auto& entry : m_catalogue) {
                if (entry->id == id) {
                    *entry = fresh;
                    replaced = true;
                    break;
                }
            }
            if (!replaced) m_catalogue.emplace_back(new CSoftwareEntry(fresh));
            ManagerLog(MLOG_INFO, "[%d:%s]请求强制升级.", id, fresh.name.c_str());
            *forced = 1;
            return id;
        }
        core->RequestSoftwareList();
        core->SendPacket_AutoPushRegister();
        return id;
    }
    fresh.type = TakeEnablePendingLocked(id) ? 512 : 32;
    m_pushQueue.push_back(fresh);
    return id;
}

int CSoftwareListManager::OnResourceAnswer(IK9UnPacker* unpacker) {
    if (!unpacker || unpacker->GetRowCount() <= 0 || unpacker->IsEOF()) return -1;
    CSoftwareManagerCore* core = Core();
    for (; !unpacker->IsEOF(); unpacker->Next()) {
        CSoftwareEntry* entry = FindSoftware(unpacker->GetInt("soft_id"));
        if (!entry) continue;
        entry->resourceServerFolder = Text(unpacker->GetStr("soft_config_path"));
        entry->resourceFlagCrc = static_cast<uint32_t>(unpacker->GetInt("upd_cfgfile_crc"));
        entry->resourceFlagSize = unpacker->GetInt("upd_cfgfile_size");
        if (entry->id != 0 || !core) continue;
        const int number = unpacker->GetInt("config_no");
        if (number != core->Settings().hallConfigNo) {
            ManagerLog(MLOG_INFO, "软件[%d:%s]已有新配置资源[%s]发布,配置编号%d->%d", entry->id, entry->name.c_str(),
                       Text(unpacker->GetStr("soft_upgrade_note")).c_str(), core->Settings().hallConfigNo, number);
            // Kept until the package is installed: a failed install asks for it again.
            entry->pendingConfigNo = number;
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
        if (state == STATE_NEWER_PUBLISHED) ++upgradeable;
        if (state != entry->state) {
            ManagerLog(MLOG_INFO, "[%s]状态变化，%d->%d.", entry->name.c_str(), entry->state, state);
            entry->state = state;
            changed = true;
            if (core) core->PostCommand(SMC_SOFTWARE_CHANGED, entry->id);
        }
    }
    if (changed) SaveCatalogue();
    if (upgradeable != m_lastReportedCount) {
        Sleep(2000);
        if (core) core->NotifyUpgradeCount(upgradeable);
        m_lastReportedCount = upgradeable;
    }
}

int CSoftwareListManager::HasRunningTask() {
    std::lock_guard<std::recursive_mutex> hold(m_catalogueLock);
    for (const auto& entry : m_catalogue) {
        if (entry->taskKind == 1 && entry->IsTaskRunning()) {
            ManagerLog(MLOG_INFO, "软件[%d:%s]存在任务，任务类型%d!", entry->id, entry->name.c_str(), entry->taskStep);
            return 1;
        }
    }
    return 0;
}

int CSoftwareListManager::RemindNotInstalled() {
    CSoftwareManagerCore* core = Core();
    const int stay = core ? core->Settings().forceSetupStayTime : 15;
    std::vector<std::pair<int, std::string>> due;
    {
        std::lock_guard<std::recursive_mutex> hold(m_catalogueLock);
        for (const auto& entry : m_catalogue) {
            if (entry->remindFlag == 1 && entry->state == STATE_NOT_INSTALLED) due.emplace_back(entry->id, entry->name);
        }
    }
    for (const auto& program : due) {
        char text[512];
        snprintf(text, sizeof text, "系统检测到您的机器未安装【%s】", program.second.c_str());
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
        if (entry && entry->IsTaskRunning()) continue;
        if (!entry) {
            m_catalogue.emplace_back(new CSoftwareEntry(*record));
        } else {
            // The whole new package record: its folders, flag files and flags belong to the version.
            entry->CopyCatalogueFields(*record);
        }
        ManagerLog(MLOG_INFO, "主推队列取出[%d:%s] 版本:%s", record->id, record->name.c_str(), record->version.c_str());
        *kind = record->type;
        const int id = record->id;
        m_pushQueue.erase(record);
        return id;
    }
    return -1;
}

void CSoftwareListManager::AddEnablePending(int id) {
    std::lock_guard<std::mutex> hold(m_pushLock);
    m_enablePending.push_back(id);
}

bool CSoftwareListManager::TakeEnablePending(int id) {
    std::lock_guard<std::mutex> hold(m_pushLock);
    return TakeEnablePendingLocked(id);
}

bool CSoftwareListManager::TakeEnablePendingLocked(int id) {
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
    const char* name = operation >= 0 && operation <= 5 ? kNames[operation] : "其它";
    CSoftwareEntry* entry = FindSoftware(id);
    if (!entry) {
        ManagerLog(MLOG_ERROR, "软件[%d]不存在，操作[%s]失败!", id, name);
        return -1;
    }
    if (operation == 1) CAutoPushMsgMgr::GetInstance().ClosePopupOf(id);
    entry->taskKind = kind;
    entry->lastOperation = operation;
    int result = 0;
    switch (operation) {
    case 1:
        if (kind == 1) {
            if (entry->ComputeState() == STATE_CURRENT) {
                entry->Run();
                return 0;
            }
            if (entry->taskStep == 3) entry->taskStep = 0;
        }
        if (entry->IsTaskRunning()) {
            ManagerLog(MLOG_WARN, "软件[%d]已有下载任务，停止[%s]操作!", id, name);
            return 0;
        }
        entry->SetStep(1);
        result = entry->StartTask();
        if (kind == 1) ShowProgress(id);
        break;
    case 2:
        result = entry->PauseTask();
        break;
    case 3:
        result = entry->ResumeTask();
        break;
    case 4:
        ShowDetail(id);
        result = entry->CancelTask();
        break;
    default:
        return 0;
    }
    const char* kindName = kind == 1 ? "下载/升级" : "资源";
    if (result != 0) ManagerLog(MLOG_ERROR, "操作[%s]软件[%d:%s]%s失败[%d]!", name, id, entry->name.c_str(), kindName, result);
    else ManagerLog(MLOG_INFO, "操作[%s]软件[%d:%s]%s开始...", name, id, entry->name.c_str(), kindName);
    return result;
}

int CSoftwareListManager::ShowList() {
    if (!m_page) return 0;
    std::lock_guard<std::recursive_mutex> hold(m_catalogueLock);
    int calls = 0;
    for (auto& entry : m_catalogue) {
        std::vector<std::string> arguments = BuildPageArgs(*entry, PageForm::List);
        arguments.insert(arguments.begin(), calls == 0 ? "true" : "false");
        CallPageScript(m_page, "showList", arguments);
        ++calls;
    }
    if (calls > 0) m_listed = true;
    return calls;
}

int CSoftwareListManager::UpdateListItem(int id) {
    CSoftwareEntry* entry = FindSoftware(id);
    if (!entry) return 0;
    return CallPageScript(m_page, "updateList", BuildPageArgs(*entry, PageForm::List));
}

int CSoftwareListManager::ShowProgress(int id) {
    CSoftwareEntry* entry = FindSoftware(id);
    if (!entry || !IsPageReady()) return -1;
    return CallPageScript(m_page, "showProgress", BuildPageArgs(*entry, PageForm::Progress));
}

int CSoftwareListManager::DisableButtons(int id) {
    CSoftwareEntry* entry = FindSoftware(id);
    if (!entry) return -1;
    int result = CallPageScript(m_page, "unableBtn", BuildPageArgs(*entry, PageForm::Detail));
    entry->disabled = 1;
    SaveCatalogue();
    return result;
}

int CSoftwareListManager::ShowDetail(int id) {
    CSoftwareEntry* entry = FindSoftware(id);
    if (!entry) return -1;
    return CallPageScript(m_page, "showDetail", BuildPageArgs(*entry, PageForm::Detail));
}

int CSoftwareListManager::ShowDownloading(int id) {
    CSoftwareEntry* entry = FindSoftware(id);
    if (!entry) return -1;
    char percent[16];
    snprintf(percent, sizeof percent, "%3d", entry->percent);
    return CallPageScript(m_page, "downloading", {std::to_string(id), percent, SpeedText(entry->speed, true)});
}

int CSoftwareListManager::FocusSoft(int id) { return CallPageScript(m_page, "focusSoft", {std::to_string(id)}); }

void CSoftwareListManager::AddPopup(int id, const std::string& caption, const std::string& text, int kind, int staySeconds) {
    CAutoPushMsgMgr::GetInstance().AddPushmsg(PopupRecord{id, caption, text, kind, staySeconds});
}

std::vector<PopupRecord> CSoftwareListManager::TakePopups() { return CAutoPushMsgMgr::GetInstance().TakeQueued(); }
