// The process-wide module state behind fw/Module.h.
#include "fw/Module.h"

#include <atomic>

namespace {
// Null means not set; the getters then fall back instead of returning a null handle.
std::atomic<HINSTANCE> g_instance{nullptr};
std::atomic<HINSTANCE> g_resources{nullptr};
}  // namespace

HINSTANCE AfxGetInstanceHandle() {
    HINSTANCE instance = g_instance.load();
    return instance ? instance : GetModuleHandleA(nullptr);
}

void AfxSetInstanceHandle(HINSTANCE instance) { g_instance = instance; }

HINSTANCE AfxGetResourceHandle() {
    HINSTANCE resources = g_resources.load();
    // Falls back to the instance handle, which falls back to the executable's module.
    return resources ? resources : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE resources) { g_resources = resources; }

// The exchange installs the new handle and remembers the old one in one step; nested scopes
// restore correctly when destroyed in reverse order.
CResourceScope::CResourceScope(HINSTANCE resources) : m_previous(g_resources.exchange(resources)) {}

CResourceScope::~CResourceScope() { g_resources = m_previous; }
