/*
 * Binds a loaded module's exported entry points into a ModulePlugin record and routes dotted names
 * to it. LoadPlugin gets the module through CModuleLoader, runs InitEntity once and only then
 * lists the plug-in; the dotted-name calls split the name, load the plug-in on demand and forward
 * the rest. m_loadLock serialises creation while m_listLock is held only briefly, and FreePlugin
 * tears plug-ins down newest first.
 */
#include "PluginManager.h"

#include <vector>

#include "LogClient.h"
#include "files/xml_read.h"
#include "tinyxml.h"

namespace {

template <class Proc>
Proc Bind(HMODULE module, const char* name) {
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// "a.b.c" -> plug-in file "a.dll" and object "b.c"; FALSE without a dot.
BOOL SplitDottedName(const CString& dottedName, CString* fileName, CString* objectName) {
    // Only the first dot splits: in "a.b.c" the dot is at 1, so Left(1) gives "a.dll" and Mid(2)
    // gives "b.c". A leading dot gives the file name ".dll".
    int dot = dottedName.Find('.');
    if (dot < 0) return FALSE;
    *fileName = dottedName.Left(dot) + ".dll";
    *objectName = dottedName.Mid(dot + 1);
    return TRUE;
}

}  // namespace

CModulePluginMgr::CModulePluginMgr(CString folder) : m_loader(folder) {}

// Runs while m_loader still exists, since members are destroyed only after the destructor body, so
// ForgetModule can still be reached.
CModulePluginMgr::~CModulePluginMgr() { FreePlugin(); }

ModulePlugin* CModulePluginMgr::FindPlugin(const CString& fileName) {
    std::lock_guard<std::mutex> hold(m_listLock);
    void* plugin = nullptr;
    return m_byName.Lookup(fileName, plugin) ? static_cast<ModulePlugin*>(plugin) : nullptr;
}

ModulePlugin* CModulePluginMgr::LoadPlugin(CString fileName) {
    if (ModulePlugin* known = FindPlugin(fileName)) return known;

    std::lock_guard<std::recursive_mutex> loading(m_loadLock);
    if (ModulePlugin* known = FindPlugin(fileName)) return known;  // loaded while we waited

    // The loader returns its cached handle when the same file was loaded before, for instance
    // through GetModuleHandle.
    HMODULE module = m_loader.LoadModule(fileName);
    if (!module) return nullptr;
    ModulePlugin* plugin = new ModulePlugin;
    plugin->name = fileName;
    plugin->module = module;
    plugin->InitEntity = Bind<InitEntityProc>(module, "InitEntity");
    plugin->UninitEntity = Bind<UninitEntityProc>(module, "UninitEntity");
    plugin->GetEntityInstance = Bind<GetEntityInstanceProc>(module, "GetEntityInstance");
    plugin->GetServiceObject = Bind<GetServiceObjectProc>(module, "GetServiceObject");
    plugin->OnMenuMessage = Bind<OnMenuMessageProc>(module, "OnMenuMessage");
    plugin->OnFrameNotify = Bind<OnFrameNotifyProc>(module, "OnFrameNotify");
    // InitEntity runs before the plug-in is listed, so no other thread can reach it uninitialised;
    // its return value is not examined.
    if (plugin->InitEntity) plugin->InitEntity();

    // Taken only after InitEntity has returned, because a plug-in that resolves another name
    // during its initialisation reaches FindPlugin, which needs this lock.
    std::lock_guard<std::mutex> hold(m_listLock);
    m_plugins.AddTail(plugin);
    m_byName.SetAt(fileName, plugin);
    return plugin;
}

ModulePlugin* CModulePluginMgr::PluginOfDottedName(const CString& dottedName, CString* objectName) {
    CString fileName;
    if (!SplitDottedName(dottedName, &fileName, objectName)) return nullptr;
    return LoadPlugin(fileName);
}

void* CModulePluginMgr::GetServiceObject(CString dottedName, CString param) {
    CString objectName;
    ModulePlugin* plugin = PluginOfDottedName(dottedName, &objectName);
    if (!plugin || !plugin->GetServiceObject) return nullptr;
    return plugin->GetServiceObject(objectName, param);
}

HMODULE CModulePluginMgr::GetModuleHandle(CString fileName) { return m_loader.LoadModule(fileName); }

int CModulePluginMgr::GetEntityInstance(CString dottedName, int arg) {
    CString objectName;
    ModulePlugin* plugin = PluginOfDottedName(dottedName, &objectName);
    if (!plugin || !plugin->GetEntityInstance) return 0;
    return plugin->GetEntityInstance(objectName, arg);
}

void CModulePluginMgr::OnMenuMessage(CString dottedCommand) {
    CString objectName;
    ModulePlugin* plugin = PluginOfDottedName(dottedCommand, &objectName);
    // The plug-in receives the whole dotted command, not only the part after the dot.
    if (plugin && plugin->OnMenuMessage) plugin->OnMenuMessage(dottedCommand);
}

int CModulePluginMgr::OnFrameNotify(int code) {
    // The entry points are copied under m_listLock and called after it is released, so a handler
    // that looks up or loads a plug-in does not block on this non-recursive lock.
    std::vector<OnFrameNotifyProc> targets;
    {
        std::lock_guard<std::mutex> hold(m_listLock);
        POSITION pos = m_plugins.GetHeadPosition();
        while (pos) {
            ModulePlugin* plugin = static_cast<ModulePlugin*>(m_plugins.GetNext(pos));
            if (plugin->OnFrameNotify) targets.push_back(plugin->OnFrameNotify);
        }
    }
    for (OnFrameNotifyProc notify : targets) notify(code);
    return 1;
}

BOOL CModulePluginMgr::LoadLayout(CString path) {
    TiXmlDocument layout;
    if (!files::LoadXmlFile(layout, path.GetString())) {
        CString message;
        message.Format("分析布局文件(%s)失败.\r\n行:%d 列:%d\r\n错识原因:%s", path.GetString(), layout.ErrorRow(),
                       layout.ErrorCol(), layout.ErrorDesc());
        LogToService(LOG_ERROR, "tavlen", "%s", message.GetString());
        return FALSE;
    }
    // A missing InitLoadPlugin list still gives TRUE; items without a name or with an empty one
    // are skipped, and a plug-in that fails to load neither stops the rest nor changes the result.
    TiXmlElement* root = layout.FirstChildElement("SysConfig");
    if (!root) return FALSE;
    TiXmlElement* list = root->FirstChildElement("InitLoadPlugin");
    for (TiXmlElement* item = list ? list->FirstChildElement("Item") : nullptr; item;
         item = item->NextSiblingElement("Item")) {
        const char* name = item->Attribute("name");
        if (name && *name) LoadPlugin(name);
    }
    return TRUE;
}

void CModulePluginMgr::FreePlugin() {
    for (;;) {
        ModulePlugin* plugin = nullptr;
        {
            std::lock_guard<std::mutex> hold(m_listLock);
            if (m_plugins.IsEmpty()) return;
            // The plug-in leaves the list and the map before its teardown, so lookups during
            // UninitEntity no longer find it.
            plugin = static_cast<ModulePlugin*>(m_plugins.RemoveTail());
            m_byName.RemoveKey(plugin->name);
        }
        LogLine(LOG_DEBUG, __LINE__, "CModulePluginMgr::FreePlugin", "释放插件:%s\n", plugin->name.GetString());
        if (plugin->UninitEntity) plugin->UninitEntity();
        // FreeLibrary comes before ForgetModule so that the loader's check sees whether this was
        // the last reference; while another holder keeps the module loaded, the loader keeps its
        // record.
        FreeLibrary(plugin->module);
        m_loader.ForgetModule(plugin->name, plugin->module);
        delete plugin;
    }
}
