#include "PsapiHelper.h"

#include <tlhelp32.h>

#include <vector>

#include "shell/common/SystemLibrary.h"

namespace {

// Enough for any real system: the list is not asked for beyond this many processes.
const DWORD kMostProcesses = 1 << 20;

}  // namespace

CPsapiHelper::CPsapiHelper(DWORD firstCapacity) : m_firstCapacity(firstCapacity ? firstCapacity : 1) {}

bool CPsapiHelper::Bind() {
    if (!m_bindTried) {
        m_bindTried = true;
        m_library = LoadSystemLibrary("PSAPI.DLL");
        m_enumProcesses = BindProc<EnumProcessesProc>(m_library, "EnumProcesses");
        m_enumProcessModules = BindProc<EnumProcessModulesProc>(m_library, "EnumProcessModules");
        m_getModuleFileNameExA = BindProc<GetModuleFileNameExAProc>(m_library, "GetModuleFileNameExA");
        m_getModuleFileNameExW = BindProc<GetModuleFileNameExWProc>(m_library, "GetModuleFileNameExW");
    }
    return m_library && m_enumProcesses && m_enumProcessModules && m_getModuleFileNameExA;
}

CPsapiHelper::~CPsapiHelper() {
    if (m_library) FreeLibrary(m_library);
}

int CPsapiHelper::ForEachProcess(const Predicate& predicate) {
    if (!Bind()) return -1;

    // A full buffer may have cut the list short: ask again with more room.
    std::vector<DWORD> ids;
    DWORD returned = 0;
    for (DWORD capacity = m_firstCapacity;; capacity *= 2) {
        ids.assign(capacity, 0);
        const DWORD bytes = capacity * sizeof(DWORD);
        if (!m_enumProcesses(ids.data(), bytes, &returned)) return -2;
        if (returned < bytes || capacity >= kMostProcesses) break;
    }

    const DWORD count = returned / sizeof(DWORD);
    for (DWORD i = 0; i < count; ++i) VisitProcess(ids[i], predicate);
    return 0;
}

int CPsapiHelper::ForEachProcessNamed(const CString& fileName, const Predicate& predicate) {
    // Opening every process and reading its modules costs a round through the system each; the
    // snapshot names them all at once, and only namesakes are looked at closely. The library is
    // loaded only for a namesake: at a usual start there is none.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -3;
    std::vector<DWORD> namesakes;
    const DWORD self = GetCurrentProcessId();
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        if (entry.th32ProcessID != self && fileName.CompareNoCase(entry.szExeFile) == 0)
            namesakes.push_back(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    if (namesakes.empty()) return 0;
    if (!Bind()) return -1;
    for (DWORD id : namesakes) VisitProcess(id, predicate);
    return 0;
}

void CPsapiHelper::VisitProcess(DWORD processId, const Predicate& predicate) {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (!process) return;
    HMODULE mainModule = nullptr;
    DWORD needed = 0;
    if (m_enumProcessModules(process, &mainModule, sizeof(mainModule), &needed)) {
        char path[MAX_PATH] = {};
        m_getModuleFileNameExA(process, mainModule, path, MAX_PATH);
        predicate(process, processId, CString(path));
    }
    CloseHandle(process);
}

void CPsapiHelper::TerminateProcessById(DWORD processId, UINT exitCode) {
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, processId);
    if (!process) return;
    TerminateProcess(process, exitCode);
    CloseHandle(process);
}
