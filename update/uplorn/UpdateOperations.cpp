// The bodies of the update run: version check, change log, file list, files, configuration.
#include <stdio.h>

#include <set>
#include <string>

#include <files/path_parts.h>
#include <files/xml_read.h>
#include <tinyxml.h>

#include "BodyBounds.h"
#include "Connection.h"
#include "ServerTesters.h"
#include "StagingNames.h"
#include "UpdateList.h"
#include "VersionRules.h"
#include "update/InstallJournal.h"
#include "update/UpdateObj.h"

namespace {

// Local copies of the server's texts, in the current folder as the host program set it.
const char kFlagCopy[] = "temp_update_flag.xml";
const char kLogCopy[] = "temp_log_file.txt";

int MinuteOfDay() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now.wHour * 60 + now.wMinute;
}

// The bytes of a file up to its end or its first 0xFF byte; empty when it cannot be read.
std::string ReadUpToFF(const char* path) {
    std::string text;
    FILE* file = fopen(path, "rb");
    if (!file) return text;
    char block[4096];
    size_t read;
    bool stop = false;
    while (!stop && (read = fread(block, 1, sizeof block, file)) > 0) {
        for (size_t at = 0; at < read; ++at) {
            if (static_cast<unsigned char>(block[at]) == 0xFF) {
                stop = true;
                break;
            }
            text += block[at];
        }
    }
    fclose(file);
    return text;
}

}  // namespace

void CUpdateObj::CheckVersionImpl(int reentered) {
    LoadServerConfig();
    LoadProxyInfo();
    delete m_tester;
    m_tester = nullptr;
    if (m_proxy.kind == 0)
        m_tester = new CWinINetSvrTester();
    else
        m_tester = new CServerTester();
    m_tester->SetProxy(m_proxy);
    m_tester->SetServers(m_servers);
    m_tester->Test(5);
    UP_SERVER_CFG best = m_tester->GetBest();
    if (best.address.IsEmpty()) {
        m_versionResult = UPDATE_TYPE_NONE;
        SetUpdateState(UPDATE_STATE_CHECK_DONE);
        return;
    }

    CConnection connection;
    connection.SetProxy(m_proxy);
    DeleteFileA(kFlagCopy);
    // A failed or refused body leaves no copy, so the parse below fails for it.
    connection.Transfer(best.address + "/update_flag.xml", best.port, 5, kFlagFileBytes, kFlagCopy);

    TiXmlDocument flag;
    const bool loaded = files::LoadXmlFile(flag, kFlagCopy);
    DeleteFileA(kFlagCopy);   // read once, and then of no further use, on every path
    const TiXmlElement* root = loaded ? flag.RootElement() : nullptr;
    if (!root) {
        m_versionResult = UPDATE_TYPE_NONE;
        SetUpdateState(UPDATE_STATE_CHECK_DONE);
        return;
    }

    eUpdateType result = UPDATE_TYPE_NONE;
    const char* serverVersion = root->Attribute("ver");
    if (!IsForbiddenTime(root, MinuteOfDay())) {
        std::vector<UP_SERVER_CFG> offered;
        for (const TiXmlElement* server = root->FirstChildElement("server"); server;
             server = server->NextSiblingElement("server")) {
            UP_SERVER_CFG entry;
            const char* address = server->Attribute("address");
            const char* port = server->Attribute("port");
            entry.address = address ? address : "";
            entry.port = port ? atoi(port) : 0;
            offered.push_back(entry);
        }
        if (IsServerListUpdated(m_servers, offered) && SaveServerConfig(offered) && !reentered) {
            CheckVersionImpl(1);
            return;
        }
        int server[3];
        if (ParseVersion(serverVersion, server)) {
            for (int at = 0; at < 3; ++at) m_serverVersion[at] = server[at];
            TiXmlDocument installed;
            if (!files::LoadXmlFile(installed, CUpdateHelper::GetCurrentDir() + "/config/update.xml")) {
                result = UPDATE_TYPE_MAJOR;   // an installation without its list gets the full update
            } else {
                const TiXmlElement* list = installed.RootElement();
                int local[3];
                if (list && ParseVersion(list->Attribute("sysversion"), local)) {
                    for (int at = 0; at < 3; ++at) m_localVersion[at] = local[at];
                    result = CompareVersions(m_serverVersion, m_localVersion);
                }
            }
        }
    }
    m_versionResult = result;
    SetUpdateState(UPDATE_STATE_CHECK_DONE);
}

void CUpdateObj::LoadLogImpl() {
    UP_SERVER_CFG best;
    if (m_tester) best = m_tester->GetBest();
    if (best.address.IsEmpty()) {
        SetUpdateState(UPDATE_STATE_LOG_LOADED);
        return;
    }
    CConnection connection;
    connection.SetProxy(m_proxy);
    DeleteFileA(kLogCopy);
    if (!connection.Transfer(best.address + "/update_log.txt", best.port, 10, kChangeLogBytes, kLogCopy)) {
        SetUpdateState(UPDATE_STATE_LOG_LOADED);
        return;
    }
    ParseChangeLog(ReadUpToFF(kLogCopy), m_log);
    DeleteFileA(kLogCopy);
    SetUpdateState(UPDATE_STATE_LOG_LOADED);
}

void CUpdateObj::DownloadListImpl() {
    m_fileList->SetTester(m_tester);
    m_fileList->SetProxy(m_proxy);
    UP_SERVER_CFG best;
    if (m_tester) best = m_tester->GetBest();
    CString base = CUpdateHelper::GetCurrentDir();
    // The staged list says what an installation cut short installs: it stays until that is settled.
    if (best.address.IsEmpty() || InstallationUnsettled(base.GetString())) {
        m_listResult = 0;
        SetUpdateState(UPDATE_STATE_LIST_LOADED);
        return;
    }
    CUpdateHelper::CheckPath(base + kUpdateStagingConfig);
    CString target = base + kFetchedUpdateList;
    CConnection connection;
    connection.SetProxy(m_proxy);
    int result = 0;
    if (connection.Transfer(best.address + "/update.xml", best.port, 60, kFileListBytes, target)) {
        result = 1;
        m_fileList->ParseList(target);
    }
    m_listResult = result;
    SetUpdateState(UPDATE_STATE_LIST_LOADED);
}

void CUpdateObj::DownloadFilesImpl() {
    m_downloadResult = m_fileList->Download();
    SetUpdateState(UPDATE_STATE_DOWNLOADED);
}

void CUpdateObj::UpdateConfigImpl() {
    m_configCount = 0;
    m_configList->SetTester(m_tester);
    m_configList->SetProxy(m_proxy);
    UP_SERVER_CFG best;
    if (m_tester) best = m_tester->GetBest();
    CString base = CUpdateHelper::GetCurrentDir();
    // Nothing is copied among the files of an installation cut short: settling it puts back or
    // removes what it recorded, whatever was copied over them meanwhile.
    if (InstallationUnsettled(base.GetString())) {
        m_configFinished = 1;
        return;
    }
    CString staging = base + kConfigStaging;
    CUpdateHelper::RemoveDir(staging);
    CUpdateHelper::CheckPath(staging);
    CString listPath = base + kFetchedConfigList;

    int count = 0;
    CConnection connection;
    connection.SetProxy(m_proxy);
    if (!best.address.IsEmpty() &&
        connection.Transfer(best.address + "/config_update/config_update.xml", best.port, 5, kConfigListBytes,
                            listPath) &&
        m_configList->ParseList(listPath) && m_configList->Download()) {
        TiXmlDocument document;
        const TiXmlElement* root = files::LoadXmlFile(document, listPath) ? document.RootElement() : nullptr;
        // A file the list names twice (the download took such repeats once) is copied and counted once.
        std::set<std::wstring, files::FileNameLess> copied;
        for (const TiXmlElement* file = root ? root->FirstChildElement("file") : nullptr; file;
             file = file->NextSiblingElement("file")) {
            const char* path = file->Attribute("path");
            const char* name = file->Attribute("name");
            CString relative = CString(path ? path : "") + (name ? name : "");
            // Only names under the program folder are copied (Download refused the others already).
            if (!name || !*name || !IsSafeListPath(path ? path : "") || !IsSafeListPath(name)) continue;
            CString staged = staging + "/" + relative;
            if (GetFileAttributesA(staged) == INVALID_FILE_ATTRIBUTES) continue;
            if (!copied.insert(files::ComparableName(staged.GetString())).second) continue;
            CUpdateHelper::CheckPath(base + "/" + (path ? path : ""));
            // Whole or not at all: the program reads its configuration at any time.
            if (m_configList->CopyIntoPlace(staged, base + "/" + relative)) ++count;
        }
    }
    CUpdateHelper::RemoveDir(staging);
    m_configCount = count;
    m_configFinished = 1;
}
