#include "IniFileRead.h"

#include <windows.h>

#include <files/cut_save.h>

void ForgetProfileCache(const std::string& path) { WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str()); }

// The lock is taken before the cut save is looked for: a change of ours finishes such a save under
// the same lock, and replaces the file whole.
CIniFileRead::CIniFileRead(const char* path) : m_lock(path), m_readPath(path), m_readable(true), m_fromPending(false) {
    const std::string file = ProfileFilePath(path);
    if (file.empty()) return;  // the profile calls get the path as given, as they always did
    m_lastSave = files::FinishCutSave(file.c_str());
    m_readable = !m_lastSave.empty();
    m_fromPending = m_readable && m_lastSave != file;
    m_readPath = m_lastSave.c_str();
}

// Nothing of a pending file stays with the profile calls: a later pending file of the same name
// holds another save.
CIniFileRead::~CIniFileRead() {
    if (!m_fromPending) return;
    const DWORD callerError = GetLastError();
    ForgetProfileCache(m_lastSave);
    SetLastError(callerError);
}
