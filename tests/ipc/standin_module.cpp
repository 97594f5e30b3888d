/*
 * Loads the Ipcorn.dll of the program folder and binds six of its exports into function pointers,
 * each left null when the module or that export is missing; Ready reports whether all six were
 * found, and every wrapper needs it true. CallLog asks for the log's length with a null buffer,
 * then fetches the text.
 */
#include "standin_module.h"

#include <testsupport/Files.h>

#include <vector>

namespace ipctest {

namespace {

template <class Proc>
void Bind(HMODULE module, const char* name, Proc& proc) {
    proc = module ? reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace

std::string StandInPath() { return testsupport::ProgramFolder() + "Ipcorn.dll"; }

StandInModule::StandInModule()
    : m_module(LoadLibraryExA(StandInPath().c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) {
    Bind(m_module, "IPC_C_Connect", m_connect);
    Bind(m_module, "IPC_C_Disconnect", m_disconnect);
    Bind(m_module, "IPC_SendData", m_send);
    Bind(m_module, "IPC_T_GetCallLog", m_callLog);
    Bind(m_module, "IPC_T_ClearCallLog", m_clearLog);
    Bind(m_module, "IPC_T_SetFailure", m_setFailure);
}

StandInModule::~StandInModule() {
    if (m_module) FreeLibrary(m_module);
}

std::string StandInModule::CallLog() const {
    int length = m_callLog(nullptr, 0);
    // One byte more than the length leaves room for a terminator; only length bytes are returned.
    std::vector<char> text(static_cast<size_t>(length) + 1);
    m_callLog(text.data(), static_cast<int>(text.size()));
    return std::string(text.data(), static_cast<size_t>(length));
}

}  // namespace ipctest
