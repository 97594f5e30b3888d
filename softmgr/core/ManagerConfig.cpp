/*
 * Loads the manager's settings from two XML files, and writes part of them back. The private
 * file's "OTHER" params and the main file's "K9JR" and "FILEJR" params are read from the first
 * top-level block whose index matches. Server names are resolved to an address, keeping the port.
 * LoadConfig reads the private file first, then the main file, then a proxy section from a
 * settings file it locates and remembers for later LoadProxy(nullptr) calls. SavePrivateConfig
 * rereads the private file and rewrites only the download folder and hall config number.
 */
#include "ManagerConfig.h"

#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "ManagerLog.h"
#include "files/existing_file.h"
#include "files/file_load.h"
#include "files/path_parts.h"
#include "files/xml_read.h"
#include "files/safe_save.h"
#include "fw/String.h"
#include "shell/common/ProtectedText.h"
#include "tinyxml.h"

const char kDefaultErrorUrl[] = "http://www.lumora.com.cn/download/";

namespace {

const char kBlockIndex[] = "KITHARN";

// Null text reads as empty; FrontOf is handed width - 1, one less than the width the caller names.
std::string Cut(const char* text, size_t width) {
    std::string value = text ? text : "";
    return files::FrontOf(value, width - 1);
}

// atoi takes only a leading number: "12s" gives 12, while "abc" or null gives 0.
int LeadingNumber(const char* text) { return text ? atoi(text) : 0; }

// The first top-level "block" with index "KITHARN".
TiXmlElement* FindBlock(TiXmlDocument& document) {
    // Only direct children of the document are searched, and the first block with a matching index
    // wins; later ones are ignored.
    for (TiXmlElement* block = document.FirstChildElement("block"); block; block = block->NextSiblingElement("block")) {
        const char* index = block->Attribute("index");
        if (index && std::string(index) == kBlockIndex) return block;
    }
    return nullptr;
}

const char* ChildText(const TiXmlElement* parent, const char* name) {
    const TiXmlElement* child = parent->FirstChildElement(name);
    // Null when the child is absent or has no text.
    return child ? child->GetText() : nullptr;
}

// A text child read into a field; an absent element leaves the field as it is.
void ReadText(const TiXmlElement* parent, const char* name, std::string& field, size_t width) {
    const TiXmlElement* child = parent->FirstChildElement(name);
    // A present but empty element writes "" (Cut of null), unlike an absent one, which changes
    // nothing.
    if (child) field = Cut(child->GetText(), width);
}

template <typename Number>
void ReadNumber(const TiXmlElement* parent, const char* name, Number& field) {
    const TiXmlElement* child = parent->FirstChildElement(name);
    // A present element with no text or non-numeric text sets the field to 0; the int is cast to
    // the field's type.
    if (child) field = static_cast<Number>(LeadingNumber(child->GetText()));
}

void SetChildText(TiXmlElement* parent, const char* name, const std::string& text) {
    TiXmlElement* child = parent->FirstChildElement(name);
    if (!child) child = parent->InsertEndChild(TiXmlElement(name))->ToElement();
    if (!child) return;
    TiXmlNode* node = child->FirstChild();
    // The first text child is replaced. An empty element, or one whose first child is not text,
    // gets a new text node appended.
    if (node && node->ToText()) {
        node->SetValue(text.c_str());
    } else {
        child->InsertEndChild(TiXmlText(text.c_str()));
    }
}

}  // namespace

// Defaults are in place before any file is read, so a missing file still leaves usable values.
CManagerConfig::CManagerConfig(const std::string& programFolder) : m_programFolder(programFolder) { LoadDefaults(); }

void CManagerConfig::LoadDefaults() {
    m_settings = ManagerSettings();
    m_settings.errorUrl = kDefaultErrorUrl;
}

std::string CManagerConfig::PrivateConfigPath() const { return m_programFolder + "config\\MngPrivateConfig.xml"; }
std::string CManagerConfig::MainConfigPath() const { return m_programFolder + "config\\MngConfig.xml"; }

int CManagerConfig::LoadPrivateConfig() {
    ManagerSettings& s = m_settings;
    // Only the download folder is cleared, so the fallback below applies when no filedir is read.
    // Other fields keep their defaults or the values of an earlier load.
    s.downloadFolder.clear();
    const std::string path = PrivateConfigPath();
    TiXmlDocument document;
    int found = 0;
    if (files::LoadXmlFile(document, path.c_str())) {
        TiXmlElement* block = FindBlock(document);
        if (!block) {
            ManagerLog(MLOG_ERROR, "加载XML[%s] 结点[%s]不存在!", path.c_str(), kBlockIndex);
        } else {
            found = 1;
            // Every params with index OTHER is read in order; a later one overrides an earlier one
            // for the elements it carries.
            for (TiXmlElement* params = block->FirstChildElement("params"); params;
                 params = params->NextSiblingElement("params")) {
                const char* index = params->Attribute("index");
                if (!index || std::string(index) != "OTHER") continue;
                ReadText(params, "errurl", s.errorUrl, ManagerSettings::kPathWidth);
                ReadText(params, "filedir", s.downloadFolder, ManagerSettings::kPathWidth);
                ReadNumber(params, "hallconfigno", s.hallConfigNo);
                ReadNumber(params, "upgradestaytime", s.upgradeStayTime);
                ReadNumber(params, "badswitchstaytime", s.badSwitchStayTime);
                ReadNumber(params, "hallupgradestaytime", s.hallUpgradeStayTime);
                ReadNumber(params, "forcesetupgradestaytime", s.forceSetupStayTime);
            }
        }
    }
    // A missing or broken private file still downloads below the program, never the current folder.
    if (s.downloadFolder.empty()) s.downloadFolder = m_programFolder + "temp\\";
    // ReadText hands FrontOf kPathWidth - 1; the closing separator may add one more, and this Cut
    // hands FrontOf kPathWidth, so the separator is not cut off.
    s.downloadFolder = Cut(files::WithClosingSeparator(s.downloadFolder).c_str(), ManagerSettings::kPathWidth + 1);
    if (found) ManagerLog(MLOG_INFO, "加载XML[%s]成功:%s", path.c_str(), DescribeConfig().c_str());
    // 1 when the block was found, even with no OTHER params; 0 when the file does not load or
    // lacks the block. The download folder is set either way.
    return found;
}

int CManagerConfig::ResolveServer(const std::string& text, std::string* resolved) {
    // Only the first colon splits the text: "name:8080" gives host "name" and port "8080", carried
    // over unchecked.
    size_t colon = text.find(':');
    const std::string host = colon == std::string::npos ? text : text.substr(0, colon);
    // Without a colon there is no port to carry over.
    const std::string port = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    WSADATA data;
    // Winsock is started and cleaned up within each call; a failed start returns -1 and leaves
    // *resolved untouched.
    if (WSAStartup(0x101, &data) != 0) return -1;
    int result = 0;
    hostent* entry = gethostbyname(host.c_str());
    // Only the first address of the list is used, and *resolved is written only on success.
    if (entry && entry->h_addr_list && entry->h_addr_list[0]) {
        in_addr address;
        memcpy(&address, entry->h_addr_list[0], sizeof address);
        *resolved = inet_ntoa(address);
        if (colon != std::string::npos) *resolved += ":" + port;
    } else {
        // Failure returns the negated Winsock error, or -1 when none is recorded, so every failure
        // is below 0 and success is 0.
        result = -WSAGetLastError();
        if (result == 0) result = -1;
    }
    WSACleanup();
    return result;
}

int CManagerConfig::LoadConfig() {
    // The private file's values are in place before the main file's summary is logged. Its return
    // value does not count toward this one's.
    LoadPrivateConfig();
    ManagerSettings& s = m_settings;
    const std::string path = MainConfigPath();
    TiXmlDocument document;
    int found = 0;
    if (!files::LoadXmlFile(document, path.c_str())) {
        ManagerLog(MLOG_ERROR, "加载XML[%s]失败!", path.c_str());
    } else if (TiXmlElement* block = FindBlock(document)) {
        found = 1;
        for (TiXmlElement* params = block->FirstChildElement("params"); params;
             params = params->NextSiblingElement("params")) {
            const char* index = params->Attribute("index");
            if (!index) continue;
            const std::string kind = index;
            if (kind == "K9JR") {
                if (const char* describe = params->Attribute("describe")) s.channelDescribe = Cut(describe, ManagerSettings::kShortWidth);
                if (params->FirstChildElement("servers")) {
                    std::string text = Cut(ChildText(params, "servers"), ManagerSettings::kShortWidth), resolved;
                    // When resolution fails, the already-cut unresolved text is kept, so the
                    // server setting is still filled.
                    if (ResolveServer(text, &resolved) == 0) {
                        s.channelServers = Cut(resolved.c_str(), ManagerSettings::kShortWidth);
                    } else {
                        ManagerLog(MLOG_INFO, "域名解析失败");
                        s.channelServers = text;
                    }
                }
                ReadNumber(params, "send_queue_size", s.sendQueueSize);
            } else if (kind == "FILEJR") {
                if (params->FirstChildElement("servers")) {
                    std::string text = Cut(ChildText(params, "servers"), ManagerSettings::kPathWidth), resolved;
                    if (ResolveServer(text, &resolved) == 0) {
                        s.fileServers = Cut(resolved.c_str(), ManagerSettings::kPathWidth);
                    } else {
                        ManagerLog(MLOG_INFO, "文件下载服务器域名解析失败");
                        s.fileServers = text;
                    }
                }
            }
        }
        ManagerLog(MLOG_INFO, "加载XML[%s]成功:%s", path.c_str(), DescribeConfig().c_str());
    } else {
        ManagerLog(MLOG_ERROR, "加载XML[%s] 结点[%s]不存在!", path.c_str(), kBlockIndex);
    }

    // m_settingsPath is set only when the file exists; without it, a later LoadProxy(nullptr) does
    // nothing.
    const std::string settings = MainSettingsPathFor(m_programFolder);
    if (!files::IsExistingFile(settings)) {
        ManagerLog(MLOG_INFO, "代理配置[%s]不存在，未设置代理", settings.c_str());
    } else {
        LoadProxy(settings.c_str());
        m_settingsPath = settings;
    }
    // Reflects only the main file: 1 when its block was found.
    return found;
}

std::string CManagerConfig::MainSettingsPathFor(const std::string& programFolder) {
    CString folder(programFolder.c_str());
    // The whole path is lowercased, so "Software" matches and the returned path is lowercase too.
    folder.MakeLower();
    std::string lower = folder.GetString();
    // Only the manager's own "software" folder is the main program's: a folder of the same name
    // further up, or a name that merely contains the word, stays as it is.
    if (files::EndsWithSeparator(lower)) lower.pop_back();
    // "d:\x\software\" leads to the config folder beside it; "d:\x\mysoftware\" gives
    // "d:\x\mysoftware\setting.xml".
    if (files::NamePart(lower) == "software") lower = files::FolderPart(lower) + "config";
    return lower + "\\setting.xml";
}

void CManagerConfig::LoadProxy(const char* path) {
    // A null path means the remembered one; when nothing is remembered, nothing is read.
    const std::string file = path ? std::string(path) : m_settingsPath;
    if (file.empty()) return;
    TiXmlDocument document;
    if (!files::LoadXmlFile(document, file.c_str())) {
        ManagerLog(MLOG_INFO, "[%s]代理配置加载失败!", file.c_str());
        return;
    }
    TiXmlElement* config = document.FirstChildElement("config");
    TiXmlElement* server = config ? config->FirstChildElement("server") : nullptr;
    TiXmlElement* proxy = server ? server->FirstChildElement("proxy") : nullptr;
    // Only the first config/server/proxy chain is read; if any link is missing, all proxy settings
    // stay as they were.
    if (!proxy) return;
    ManagerSettings& s = m_settings;
    int number = 0;
    // Each attribute overwrites its setting only when present and, for numbers, when it parses;
    // the scratch number is reused.
    if (proxy->QueryIntAttribute("enable", &number) == TIXML_SUCCESS) s.proxyEnabled = number;
    if (proxy->QueryIntAttribute("port", &number) == TIXML_SUCCESS) s.proxyPort = number;
    if (const char* ip = proxy->Attribute("ip")) s.proxyAddress = Cut(ip, ManagerSettings::kShortWidth);
    if (const char* user = proxy->Attribute("user_name")) s.proxyUser = Cut(user, ManagerSettings::kShortWidth);
    if (const char* stored = proxy->Attribute("user_pswd")) {
        // The main program keeps the password protected at rest.
        CString plain = UnprotectText(stored);
        s.proxyPassword = Cut(plain.GetString(), ManagerSettings::kShortWidth);
        // The plaintext buffer is zeroed after it is copied, before the CString frees it.
        SecureZeroMemory(plain.GetBuffer(0), plain.GetLength());
        plain.ReleaseBuffer(0);
    }
    if (const char* type = proxy->Attribute("type")) s.proxyType = Cut(type, ManagerSettings::kShortWidth);
    if (s.proxyEnabled) {
        // The password is left out of the log.
        ManagerLog(MLOG_INFO, "代理设置 ip:%s port:%d user:%s type:%s", s.proxyAddress.c_str(), s.proxyPort,
                   s.proxyUser.c_str(), s.proxyType.c_str());
    } else {
        ManagerLog(MLOG_INFO, "未设置代理.");
    }
}

std::string CManagerConfig::GetProxyTypeName() const {
    if (!m_settings.proxyEnabled || m_settings.proxyType.empty()) return std::string();
    // "1" gives "http", "2" gives "socks5", "7" gives ""; non-numeric text such as "abc" reads as
    // 0 and gives "socks4".
    switch (LeadingNumber(m_settings.proxyType.c_str())) {
    case 0: return "socks4";
    case 1: return "http";
    case 2: return "socks5";
    default: return std::string();
    }
}

std::string CManagerConfig::DescribeConfig() const {
    const ManagerSettings& s = m_settings;
    char text[1024];
    // snprintf stops at 1023 bytes, and the summary is then cut to 255 bytes.
    snprintf(text, sizeof text, "存放目录:%s 文件服务器:%s %s[servers:%s send_queue_size:%u] ", s.downloadFolder.c_str(),
             s.fileServers.c_str(), s.channelDescribe.c_str(), s.channelServers.c_str(), static_cast<unsigned>(s.sendQueueSize));
    std::string summary = text;
    if (summary.size() > 255) summary.resize(255);
    return summary;
}

int CManagerConfig::SavePrivateConfig() {
    const std::string path = PrivateConfigPath();
    TiXmlDocument document;
    unsigned long error = 0;
    // The file is reread rather than rebuilt, so elements and attributes not written here are
    // saved as they were.
    const files::FileLoad loaded = files::LoadXmlDocument(document, path.c_str(), &error);
    // Every failure is a warning: the settings page tells the customer in words of its own, and
    // the error level's box would come first with the same news.
    if (loaded == files::FileLoad::Unopened) {
        ManagerLog(MLOG_WARN, "加载XML[%s]失败!错误[%lu]", path.c_str(), error);
        return 0;
    }
    // Any outcome other than Loaded or Unopened fails without an error code to log.
    if (loaded != files::FileLoad::Loaded) {
        ManagerLog(MLOG_WARN, "加载XML[%s]失败!", path.c_str());
        return 0;
    }
    TiXmlElement* block = FindBlock(document);
    if (!block) {
        ManagerLog(MLOG_WARN, "加载XML[%s] 结点[%s]不存在!", path.c_str(), kBlockIndex);
        return 0;
    }
    // Both values go into every OTHER params; with none, the document is saved unchanged and 1 is
    // still returned.
    for (TiXmlElement* params = block->FirstChildElement("params"); params; params = params->NextSiblingElement("params")) {
        const char* index = params->Attribute("index");
        if (!index || std::string(index) != "OTHER") continue;
        SetChildText(params, "filedir", m_settings.downloadFolder);
        SetChildText(params, "hallconfigno", std::to_string(m_settings.hallConfigNo));
    }
    if (!files::SaveXmlSafely(document, path.c_str())) {
        // The error logged is the last Windows error as it stands after the save call.
        error = GetLastError();
        ManagerLog(MLOG_WARN, "保存XML[%s]下载目录[%s]大厅配置编号[%d]失败!错误[%lu]", path.c_str(),
                   m_settings.downloadFolder.c_str(), m_settings.hallConfigNo, error);
        return 0;
    }
    ManagerLog(MLOG_INFO, "保存XML[%s]下载目录[%s]大厅配置编号[%d]成功.", path.c_str(), m_settings.downloadFolder.c_str(),
               m_settings.hallConfigNo);
    return 1;
}
