/*
 * Implements the shell's tool object by forwarding each call to one of three places. Some calls go
 * to objects other parts registered with the host, looked up by name on every call. Some go to the
 * hooks passed at creation. The rest read or write files under the program folder's config
 * directory. The page table stays empty until LoadWebPageConfig fills it. The version-check state
 * is the one value shared across threads.
 */
#include "MIVToolInterfaceImpl.h"

#include <cstdlib>

#include "HostBinding.h"
#include "InstalledVersion.h"
#include "JsonText.h"
#include "LogClient.h"
#include "ProxySettings.h"
#include "shell/IIPCInterface.h"
#include "shell/IMIVGlobalConfig.h"
#include "shell/IMainDlg.h"
#include "shell/SecrityConfigReader.h"
#include "shell/common/AppFolders.h"
#include "shell/common/StartupProgress.h"

namespace {

// Web-page message asking the quote client to show one security.
const int kWebShowSecurity = 1;

// Casts whatever the host registered under name to Interface without checking its type; every
// caller tests the result for null before using it.
template <class Interface>
Interface* Lookup(const char* name) {
    return static_cast<Interface*>(HostGetObject(name, ""));
}

}  // namespace

IMIVToolObject* CreateMIVToolObject(const ToolObjectHooks& hooks) {
    return new CMIVToolInterfaceImpl(GetAppFolder(), hooks);
}

// m_exitOptions and m_codes call ConfigFile, which reads m_appFolder: this works only because
// m_appFolder is declared before them in the class, so moving the field below them would build
// paths from an empty folder.
CMIVToolInterfaceImpl::CMIVToolInterfaceImpl(const CString& appFolder, const ToolObjectHooks& hooks)
    : m_appFolder(appFolder),
      m_hooks(hooks),
      m_exitOptions(ConfigFile("othercfg.xml")),
      m_codes(ConfigFile("mycode.xml")) {}

CMIVToolInterfaceImpl::~CMIVToolInterfaceImpl() = default;

// Joins folder, "config\" and name with no separator added, so appFolder must end in a backslash:
// "D:\Prog\" and "mycode.xml" give "D:\Prog\config\mycode.xml".
CString CMIVToolInterfaceImpl::ConfigFile(const char* name) const {
    CString path;
    path.Format("%sconfig\\%s", m_appFolder.GetString(), name);
    return path;
}

// Gives 0 when the file does not load or holds no WEBPAGEURL block, else 1; records are added to
// m_pages, replacing any earlier record under the same key.
int CMIVToolInterfaceImpl::LoadWebPageConfig() {
    TSecrityConfigReader reader;
    if (!reader.LoadConfigFile(ConfigFile("WebPagecfg.xml"))) return 0;
    return ReadWebPageTable(reader, m_pages) ? 1 : 0;
}

void CMIVToolInterfaceImpl::CreateProcessHolder() {
    if (IMainDlg* main = Lookup<IMainDlg>("MainDlgObj")) main->CreateProcessHolder();
}

void CMIVToolInterfaceImpl::SelectTab(int tab) {
    if (IMainDlg* main = Lookup<IMainDlg>("MainDlgObj")) main->SelectTab(tab);
}

WebPageConfig* CMIVToolInterfaceImpl::GetWebPageConfig(CString key) {
    auto found = m_pages.find(key);
    return found == m_pages.end() ? nullptr : found->second.get();
}

void CMIVToolInterfaceImpl::AddPushmsg(PushRecord* record) {
    if (m_hooks.addPushmsg) m_hooks.addPushmsg(record);
}

void CMIVToolInterfaceImpl::UI_ProcessPushmsg() {
    if (m_hooks.processPushmsg) m_hooks.processPushmsg();
}

void CMIVToolInterfaceImpl::UI_ShowPushmsgDetail() {
    if (m_hooks.showPushmsgDetail) m_hooks.showPushmsgDetail();
}

// Leaves buffer untouched when the host has no global config object.
void CMIVToolInterfaceImpl::GetVersion(char* buffer, int size) {
    IMIVGLobalConfig* config = Lookup<IMIVGLobalConfig>("MIVGlobalConfig");
    if (!config) return;
    ReadInstalledVersion(config->GetRegeditKey(), buffer, size);
}

void CMIVToolInterfaceImpl::SaveMycode(CString json, BOOL fromClient) { m_codes.Save(json, fromClient); }

void CMIVToolInterfaceImpl::FetchMycode(CString& out) { m_codes.Fetch(out); }

// Only message 1 is handled, and only the first entry of "extend" is used:
// {"extend":[{"markettype":"1","code":"000001"}]} sends market 1 and code "000001". A missing or
// non-numeric markettype reaches atoi as text and becomes 0.
void CMIVToolInterfaceImpl::OnWebMessage(int nFunctionID, const char* strJson) {
    if (nFunctionID != kWebShowSecurity) return;
    Json::Value root;
    if (!ParseJsonText(strJson, root) || !root.isObject()) return;
    const Json::Value& extend = root["extend"];
    if (!extend.isArray() || extend.empty() || !extend[0].isObject()) return;
    int market = atoi(MemberText(extend[0], "markettype").c_str());
    CString code = MemberText(extend[0], "code").c_str();
    if (IIPCInterface* ipc = Lookup<IIPCInterface>("IIPCInterface")) ipc->SendToClientByIPC_4005(market, code);
}

int CMIVToolInterfaceImpl::GetProxy(ProxyConfig* proxy) { return ReadProxyConfig(ConfigFile("setting.xml"), proxy); }

int CMIVToolInterfaceImpl::SetProxy(const ProxyConfig* proxy) {
    return WriteProxyConfig(ConfigFile("setting.xml"), proxy);
}

int CMIVToolInterfaceImpl::ReBuiltNet() {
    // An empty hook counts as a failure (-1), so it is logged and reported as 0 like a real failed
    // reconnect; any result of 0 or more gives 1.
    int result = m_hooks.rebuildNet ? m_hooks.rebuildNet() : -1;
    if (result < 0) {
        LogLine(LOG_ERROR, __LINE__, "CMIVToolInterfaceImpl::ReBuiltNet", "后台服务重新连接操作操作失败。");
        return 0;
    }
    return 1;
}

// Any non-zero reading is reported as 1, and the setter stores only 0 or 1.
BOOL CMIVToolInterfaceImpl::GetEnableExitConfirmation() {
    return m_exitOptions.Read("enable", 1, "CMIVToolInterfaceImpl::GetEnableExitConfirmation") ? 1 : 0;
}

void CMIVToolInterfaceImpl::SetEnableExitConfirmation(BOOL enable) {
    m_exitOptions.Write("enable", enable ? 1 : 0, "CMIVToolInterfaceImpl::SetEnableExitConfirmation");
}

BOOL CMIVToolInterfaceImpl::GetExitWithSoftwareManager() {
    return m_exitOptions.Read("isexist", 1, "CMIVToolInterfaceImpl::GetExitWithSoftwareManager") ? 1 : 0;
}

void CMIVToolInterfaceImpl::SetExitWithSoftwareManager(BOOL exitToo) {
    m_exitOptions.Write("isexist", exitToo ? 1 : 0, "CMIVToolInterfaceImpl::SetExitWithSoftwareManager");
}

// Unlike the two flags, this option is passed through unchanged in both directions.
int CMIVToolInterfaceImpl::GetClientExitOptional() {
    return m_exitOptions.Read("type", 0, "CMIVToolInterfaceImpl::GetClientExitOptional");
}

void CMIVToolInterfaceImpl::SetClientExitOptional(int option) {
    m_exitOptions.Write("type", option, "CMIVToolInterfaceImpl::SetClientExitOptional");
}

void CMIVToolInterfaceImpl::SetVersionCheckState(int state) {
    // The store happens before the notification, so a splash woken by it already reads the new
    // state.
    m_versionCheckState = state;
    // The splash waits for this state: it need not wait for its next check.
    NotifyStartupProgress();
}
