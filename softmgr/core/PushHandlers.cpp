// Server pushes about programs (62002: upgrade published, disaster switch, program stopped or
// started again), the check of a program found running under a new process, and the resource
// check and the disaster switch that the main dialog carries out.
#include "SoftwareManagerCore.h"

#include <json/json.h>

#include <functional>
#include <memory>

#include "ManagerLog.h"
#include "ManagerNames.h"
#include "PathFunctions.h"
#include "PushNumber.h"
#include "SoftwareListManager.h"

namespace {

// The biz_type values of a 62002 push that OnPushMessage acts on; a push with any other value is
// dropped without a log line.
enum PushBizType {
    PUSH_BIZ_UPGRADE = 32,
    PUSH_BIZ_SWITCH = 64,
    PUSH_BIZ_SOFTWARE_ENABLE = 512,
};

// Log texts for one kind of push: received takes the extend text, and notNumber takes the member's
// name and then its value as text.
struct PushTexts {
    const char* empty;
    const char* received;
    const char* unparsable;
    const char* notNumber;  // member name, its value
};

const PushTexts kUpgradeTexts = {"收到软件升级消息但没有内容!", "收到软件升级消息 extend:%s", "软件升级消息jason无法解析!",
                                 "软件升级消息%s(%s)不是有效数字,不予处理!"};
const PushTexts kSwitchTexts = {"收到灾备切换消息但没有内容!", "收到灾备切换消息 extend:%s", "灾备切换消息jason无法解析!",
                                "灾备切换消息%s(%s)不是有效数字,不予处理!"};
const PushTexts kEnableTexts = {"收到软件停启消息但没有内容!", "收到软件停启消息 extend:%s", "软件停启消息jason无法解析!",
                                "软件停启消息%s(%s)不是有效数字,不予处理!"};

// Turns a member into text for the logs and the version check. A missing or null member gives "",
// a string gives its content without quotes, and anything else is written as compact JSON with
// UTF-8 kept, so the number 12 gives "12".
std::string TextOf(const Json::Value& value) {
    if (value.isNull()) return std::string();
    if (value.isString()) return value.asString();
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    return Json::writeString(writer, value);
}

// The element's member as a number; when it holds none, the warning is logged and the caller
// skips the element: a value read as 0 would name the hall itself.
bool NumberOf(const Json::Value& element, const char* name, const PushTexts& texts, int32_t* number) {
    // Indexing a const Json::Value by a missing name yields a null value, so a missing member
    // reaches ReadPushNumber and is reported like any other non-number.
    const Json::Value& value = element[name];
    if (ReadPushNumber(value, number)) return true;
    ManagerLog(MLOG_WARN, texts.notNumber, name, TextOf(value).c_str());
    return false;
}

// The common start of the three handlers: each element of the "extend" array whose named members
// are present, in order.
void ForEachElement(IK9UnPacker* unpacker, const PushTexts& texts, const char* first, const char* second,
                    const std::function<void(const Json::Value&)>& handle) {
    // A missing or empty extend text is logged as empty and no element is handled.
    const char* extend = unpacker->GetStr("extend");
    if (!extend || !*extend) {
        ManagerLog(MLOG_WARN, "%s", texts.empty);
        return;
    }
    ManagerLog(MLOG_INFO, texts.received, extend);
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string problems;
    const size_t length = strlen(extend);
    bool parsed = false;
    try {
        // The whole text is parsed; trailing problems land in problems, which is not logged.
        parsed = reader->parse(extend, extend + length, &root, &problems);
    } catch (const Json::Exception&) {
        // The reader throws past its nesting limit instead of failing.
    }
    // A parse failure, a thrown nesting error or a root that is not an object all end in the same
    // warning.
    if (!parsed || !root.isObject()) {
        ManagerLog(MLOG_WARN, "%s", texts.unparsable);
        return;
    }
    const Json::Value& elements = root["extend"];
    // Without an "extend" array inside the document, nothing is handled and nothing is logged.
    if (!elements.isArray()) return;
    for (const Json::Value& element : elements) {
        // Elements that are not objects or lack a required member are skipped without a warning; a
        // member that is present but holds no number is only caught later by NumberOf.
        if (!element.isObject() || element[first].isNull()) continue;
        if (second && element[second].isNull()) continue;
        handle(element);
    }
}

}  // namespace

// A null unpacker is ignored.
void CSoftwareManagerCore::OnPushMessage(IK9UnPacker* unpacker) {
    if (!unpacker) return;
    switch (unpacker->GetInt("biz_type")) {
    case PUSH_BIZ_UPGRADE: OnUpgradePush(unpacker); break;
    case PUSH_BIZ_SWITCH: OnSwitchPush(unpacker); break;
    case PUSH_BIZ_SOFTWARE_ENABLE: OnEnablePush(unpacker); break;
    default: break;
    }
}

// For each element with a valid id: an unknown program is requested from the server; a known one
// with an empty pushed version only has its row refreshed; otherwise the pushed version must be
// ranked newer than both the catalogue's published version and the installed display version
// before the program's record is requested again.
void CSoftwareManagerCore::OnUpgradePush(IK9UnPacker* unpacker) {
    ForEachElement(unpacker, kUpgradeTexts, "vc_softid", nullptr, [this](const Json::Value& element) {
        int32_t id = 0;
        if (!NumberOf(element, "vc_softid", kUpgradeTexts, &id)) return;
        const std::string pushed = TextOf(element["vc_soft_version"]);
        // A pushed text that is no version refuses its element: no comparison or request rests on it.
        if (!IsVersionText(pushed)) {
            ManagerLog(MLOG_WARN, "软件升级消息主推版本(%s)不是版本号,不予处理!", pushed.c_str());
            return;
        }
        // Requesting program 0 first sets pendingProgramId to -1, which keeps CheckResources from
        // showing its "new version" pop-up and makes OnRegister take its full-list branch.
        auto request = [this, id]() {
            if (id == 0) pendingProgramId = -1;
            RequestSoftware(id);
        };
        CSoftwareEntry* entry = m_catalogue->FindSoftware(id);
        if (!entry) {
            request();
            return;
        }
        // Any pushed version past this point is not empty.
        if (pushed.empty()) {
            SendCommand(SMC_SOFTWARE_CHANGED, id);
            return;
        }
        const std::string published = entry->Info()->version;
        if (CSoftwareEntry::CompareVersion(published, pushed) != STATE_NEWER_PUBLISHED) {
            ManagerLog(MLOG_WARN, "[%s]软件升级消息主推版本(%s)不大于当前服务版本(%s),不予处理!", entry->Info()->name.c_str(),
                       pushed.c_str(), published.c_str());
            return;
        }
        const std::string installed = entry->ReadDisplayVersion();
        if (CSoftwareEntry::CompareVersion(installed, pushed) == STATE_NEWER_PUBLISHED) {
            request();
        } else {
            ManagerLog(MLOG_WARN, "[%s]软件升级消息主推版本(%s)不大于本地版本(%s),不予处理!", entry->Info()->name.c_str(), pushed.c_str(),
                       installed.c_str());
        }
    });
}

void CSoftwareManagerCore::OnSwitchPush(IK9UnPacker* unpacker) {
    // Both the failed and the target id must be numbers. The command carries only the failed id,
    // so the pushed content (converted from UTF-8 to the ANSI code page) and the target travel on
    // the failed program's entry for DisasterSwitch to read.
    ForEachElement(unpacker, kSwitchTexts, "vc_crashsoftid", "vc_runsoftid", [this, unpacker](const Json::Value& element) {
        int32_t failed = 0;
        int32_t target = 0;
        if (!NumberOf(element, "vc_crashsoftid", kSwitchTexts, &failed) || !NumberOf(element, "vc_runsoftid", kSwitchTexts, &target))
            return;
        CSoftwareEntry* entry = m_catalogue->FindSoftware(failed);
        if (!entry) {
            ManagerLog(MLOG_WARN, "收到灾备切换消息[%d->%d],灾软件未找到，切换失败!", failed, target);
            return;
        }
        entry->switchText = Utf8ToAnsi(unpacker->GetStr("content"));
        ManagerLog(MLOG_WARN, "收到灾备切换消息[%d->%d].", failed, target);
        entry->switchTargetId = target;
        // SendCommand returns only after the main window has handled the queued message, so the
        // next element cannot overwrite the entry's fields before they are used.
        SendCommand(SMC_DISASTER_SWITCH, failed);
    });
}

// A program not yet in the catalogue is remembered as pending and requested. For a known one, 1
// clears its disabled flag, saves the catalogue and refreshes its row; 0 only disables its buttons
// and does not set the flag. Any other value is ignored.
void CSoftwareManagerCore::OnEnablePush(IK9UnPacker* unpacker) {
    ForEachElement(unpacker, kEnableTexts, "vc_softid", "vc_enable", [this](const Json::Value& element) {
        int32_t id = 0;
        int32_t enable = 0;
        if (!NumberOf(element, "vc_softid", kEnableTexts, &id) || !NumberOf(element, "vc_enable", kEnableTexts, &enable)) return;
        CSoftwareEntry* entry = m_catalogue->FindSoftware(id);
        if (!entry) {
            m_catalogue->AddEnablePending(id);
            RequestSoftware(id);
        } else if (enable == 1) {
            entry->disabled = 0;
            m_catalogue->SaveCatalogue();
            SendCommand(SMC_SOFTWARE_CHANGED, id);
        } else if (enable == 0) {
            SendCommand(SMC_DISABLE_BUTTONS, id);
        }
    });
}

// The seen process id is recorded on every call, but each new running process triggers the
// resource check only once: if process 4120 is found and differs from checkedProcessId, 4120 is
// stored and the check is posted, and a later call that finds 4120 again stops here. No running
// process gives 0 and stops as well.
void CSoftwareManagerCore::CheckNewProcess(int id) {
    if (id < 0) return;
    CSoftwareEntry* entry = m_catalogue->FindSoftware(id);
    if (!entry) return;
    const int process = static_cast<int>(entry->FindRunningProcess());
    entry->seenProcessId = process;
    if (process == 0 || process == entry->checkedProcessId) return;
    entry->checkedProcessId = process;
    if (entry->taskStep == 3) entry->taskStep = 0;
    // A non-negative pendingProgramId lets CheckResources announce a download with a pop-up.
    pendingProgramId = id;
    PostCommand(SMC_CHECK_RESOURCES, id);
}

// Runs on the main dialog's thread after a 500 ms pause. Upgrade levels 1 to 3 start the download
// through Operate, with a pop-up only when pendingProgramId is non-negative; level 4 asks the
// server for resources of the installed version; any other level is only logged.
void CSoftwareManagerCore::CheckResources(int id) {
    CSoftwareEntry* entry = m_catalogue->FindSoftware(id);
    if (!entry) return;
    Sleep(500);
    const int level = entry->GetUpgradeLevel();
    const std::string installed = entry->localVersion;
    if (level >= 1 && level <= 3) {
        if (pendingProgramId >= 0) {
            char text[512];
            snprintf(text, sizeof text, "检测[%s]有新版本\n开始下载...", entry->Info()->name.c_str());
            m_catalogue->AddPopup(0, "提示升级", text, 3, 6);
        }
        m_catalogue->Operate(id, 1, 1);
    } else if (level == 4) {
        ManagerLog(MLOG_INFO, "检测[%d:%s] 版本[%s]开始更新资源...", id, entry->Info()->name.c_str(), installed.c_str());
        RequestResources(id, installed.c_str());
    } else {
        ManagerLog(MLOG_WARN, "检测[%d:%s] 版本[%s]异常!", id, entry->Info()->name.c_str(), installed.c_str());
    }
}

void CSoftwareManagerCore::DisasterSwitch(int id) {
    CSoftwareEntry* entry = m_catalogue->FindSoftware(id);
    if (!entry) {
        ManagerLog(MLOG_WARN, "未找到灾[%d]软件，灾备切换失败!", id);
        return;
    }
    // The failed program's buttons are disabled before any of the checks below, so they stay
    // disabled even when no switch is offered.
    m_catalogue->DisableButtons(id);
    // A negative target means the program is only stopped, and no switch is proposed.
    if (entry->switchTargetId < 0) {
        ManagerLog(MLOG_INFO, "软件[%s]已停用!", entry->Info()->name.c_str());
        return;
    }
    if (!entry->FindRunningProcess()) {
        ManagerLog(MLOG_WARN, "灾[%d:%s]软件未运行，无需灾备切换!", id, entry->Info()->name.c_str());
        return;
    }
    CSoftwareEntry* target = m_catalogue->FindSoftware(entry->switchTargetId);
    if (!target) {
        ManagerLog(MLOG_WARN, "备[%d]软件未找到，无需灾备切换!", entry->switchTargetId);
        return;
    }
    char text[512];
    snprintf(text, sizeof text, "【%s】停用,请手工关闭，系统建议切换【%s】", entry->Info()->name.c_str(), target->Info()->name.c_str());
    // The pop-up kind follows the target: 7 when it is running, otherwise its state picks 4, 5 or
    // 6. Any other state shows no pop-up at all.
    int kind = 0;
    if (target->FindRunningProcess()) {
        kind = 7;
    } else {
        switch (target->ComputeState()) {
        case STATE_NOT_INSTALLED: kind = 4; break;
        case STATE_NEWER_PUBLISHED: kind = 5; break;
        case STATE_CURRENT: kind = 6; break;
        default: return;
        }
    }
    // The pop-up stays for badSwitchStayTime, which defaults to 999999 in the settings.
    m_catalogue->AddPopup(target->id, "灾备切换通知", text, kind, Settings().badSwitchStayTime);
}
