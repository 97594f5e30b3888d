// The process-wide registry that turns an object name into an interface pointer: names without
// a dot are the application's own objects, "module.object" names are served by plug-ins.
#pragma once

#include <windows.h>

#include <mutex>

#include "fw/Collections.h"
#include "fw/String.h"

class CModulePluginMgr;

// An object registered by name: owned by the registry and deleted through its virtual destructor.
class CRegisteredObject {
public:
    virtual ~CRegisteredObject() {}
};

// The application's object table (GetAppObject): the object of a name without a dot, or NULL.
typedef void* (*AppObjectResolver)(const CString& name);

class CObjectManager {
public:
    CObjectManager(CModulePluginMgr& plugins, AppObjectResolver appObjects);
    // Discards the map without deleting its objects (ReleaseAll does that).
    ~CObjectManager();
    CObjectManager(const CObjectManager&) = delete;
    CObjectManager& operator=(const CObjectManager&) = delete;

    // No dot: the application's table (param unused). Otherwise the map, then the plug-in
    // named before the first dot, asked for the rest. NULL when nothing answers.
    void* GetObject(CString name, CString param);
    // 1 when added, 0 when the name is already taken (or object is NULL).
    int RegisterObject(CString name, CRegisteredObject* object);
    // Deletes every registered object and empties the map.
    void ReleaseAll();

private:
    CModulePluginMgr& m_plugins;
    AppObjectResolver m_appObjects;
    std::mutex m_lock;          // guards the map; not held while a plug-in is asked
    CMapStringToPtr m_objects;  // exact name -> CRegisteredObject*
};
