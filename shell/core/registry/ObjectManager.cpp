/*
 * Resolves object names: a name without a dot goes to the application's resolver, a registered
 * name comes from the map, and any other dotted name goes to the plug-in manager. The map owns
 * registered objects until ReleaseAll deletes them.
 */
#include "ObjectManager.h"

#include <vector>

#include "PluginManager.h"

CObjectManager::CObjectManager(CModulePluginMgr& plugins, AppObjectResolver appObjects)
    : m_plugins(plugins), m_appObjects(appObjects) {}

CObjectManager::~CObjectManager() {
    OutputDebugStringA("[CObjectManager::~CObjectManage] freeing...\n");
    m_objects.RemoveAll();
}

void* CObjectManager::GetObject(CString name, CString param) {
    // "MainDlgObj" goes only to the application's table and never reaches the map.
    if (name.Find('.') < 0) return m_appObjects ? m_appObjects(name) : nullptr;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        void* object = nullptr;
        if (m_objects.Lookup(name, object)) return static_cast<CRegisteredObject*>(object);
    }
    // A dotted name absent from the map, such as "a.b", asks plug-in "a.dll" for object "b" with
    // param, outside m_lock.
    return m_plugins.GetServiceObject(name, param);
}

int CObjectManager::RegisterObject(CString name, CRegisteredObject* object) {
    std::lock_guard<std::mutex> hold(m_lock);
    void* existing = nullptr;
    // On refusal the registry does not take the object; the caller still owns it.
    if (!object || m_objects.Lookup(name, existing)) return 0;
    m_objects.SetAt(name, object);
    return 1;
}

void CObjectManager::ReleaseAll() {
    std::vector<CRegisteredObject*> objects;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        POSITION pos = m_objects.GetStartPosition();
        while (pos) {
            CString name;
            void* object = nullptr;
            m_objects.GetNextAssoc(pos, name, object);
            objects.push_back(static_cast<CRegisteredObject*>(object));
        }
        m_objects.RemoveAll();
    }
    // Deleted after the lock is released, so a destructor that calls back into the registry does
    // not block on it.
    for (CRegisteredObject* object : objects) delete object;
}
