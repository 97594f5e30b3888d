// Program folder and data folders; the environment as a list and as text.
#include "shell/common/AppFolders.h"

#include <cstring>

CString GetExeFilePath() {
    char path[1024] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // A path that fills the buffer is cut to 1023 characters, so the length never points past what
    // was written.
    if (length >= sizeof path) length = sizeof path - 1;
    return CString(path, static_cast<int>(length));
}

CString GetAppFolder() {
    CString path = GetExeFilePath();
    // The closing backslash is kept: C:\App\Tavlen.exe gives C:\App\. With no backslash,
    // ReverseFind gives -1 and the result is empty.
    return path.Left(path.ReverseFind('\\') + 1);
}

CString GetDataFolder(UINT kind) {
    static const char* const kFolders[] = {"config\\", "face\\", "Setting\\", "Block\\", "Data\\", "InfoData\\"};
    // A kind past the six names gives an empty string, not a path.
    if (kind >= sizeof kFolders / sizeof kFolders[0]) return CString();
    return GetAppFolder() + kFolders[kind];
}

void GetEnvironmentList(CStringArray* out) {
    if (!out) return;
    char* block = GetEnvironmentStringsA();
    if (!block) return;
    // The block holds strings that each end in a NUL, and an empty string ends the list.
    for (const char* entry = block; *entry; entry += strlen(entry) + 1) out->Add(entry);
    FreeEnvironmentStringsA(block);
}

CString GetEnvironmentText() {
    CStringArray entries;
    GetEnvironmentList(&entries);
    CString text;
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        text += entries[i];
        text.AppendChar('\n');
    }
    return text;
}
