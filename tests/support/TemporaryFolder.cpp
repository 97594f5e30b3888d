/*
 * Saves TMP and TEMP when constructed and points both at the given folder. When destroyed, it
 * restores the saved values or deletes the variables.
 */
#include "testsupport/TemporaryFolder.h"

#include <windows.h>

#include <vector>

namespace testsupport {

namespace {

// The variable's value in *value; false when it is not set.
bool Read(const char* name, std::string* value) {
    const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0) return false;
    std::vector<char> text(size + 1, 0);
    const DWORD length = GetEnvironmentVariableA(name, text.data(), size + 1);
    // A length above size means the value grew between the two calls; an empty value is kept then.
    value->assign(text.data(), length <= size ? length : 0);
    return true;
}

}  // namespace

TemporaryFolderAt::TemporaryFolderAt(const std::string& folder)
    : m_folder(folder), m_hadTmp(Read("TMP", &m_tmp)), m_hadTemp(Read("TEMP", &m_temp)) {
    SetEnvironmentVariableA("TMP", folder.c_str());
    SetEnvironmentVariableA("TEMP", folder.c_str());
}

TemporaryFolderAt::~TemporaryFolderAt() {
    // A null value removes the variable, so one that was unset before stays unset.
    SetEnvironmentVariableA("TMP", m_hadTmp ? m_tmp.c_str() : nullptr);
    SetEnvironmentVariableA("TEMP", m_hadTemp ? m_temp.c_str() : nullptr);
}

}  // namespace testsupport
