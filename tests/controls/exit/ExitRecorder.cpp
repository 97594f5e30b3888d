// Writes the skin engine stand-in's record to "wexgrid_exit_record.txt" beside itself when the
// process ends (not when it is unloaded), after the modules loaded later have been detached.
#include <windows.h>

#include <string>

namespace {
// This module's own handle, saved at attach so WriteRecord can find its folder during process
// detach.
HMODULE g_self = nullptr;

// Cuts the module path after its last backslash and keeps that backslash, so "a\\b\\x.dll" becomes
// "a\\b\\".
std::string Folder(HMODULE module) {
    char path[MAX_PATH] = {};
    DWORD length = ::GetModuleFileNameA(module, path, MAX_PATH);
    std::string folder(path, length);
    return folder.erase(folder.find_last_of('\\') + 1);
}

// Looks up the skin engine by its full path in this folder; when it or its dump export is absent,
// the file says "no skin engine".
void WriteRecord() {
    typedef int(__stdcall * DumpProc)(char*, int);
    std::string folder = Folder(g_self);
    HMODULE skin = ::GetModuleHandleA((folder + "SkinSE.dll").c_str());
    DumpProc dump = skin ? reinterpret_cast<DumpProc>(reinterpret_cast<void*>(::GetProcAddress(skin, "SkinSE_Test_Dump")))
                         : nullptr;
    std::string text = "no skin engine\n";
    if (dump) {
        // A first call with a null buffer gives the record's length; one byte more leaves room for
        // the terminator, and the resize trims at it.
        text.assign(static_cast<size_t>(dump(nullptr, 0)) + 1, '\0');
        dump(&text[0], static_cast<int>(text.size()));
        text.resize(text.find('\0'));
    }
    HANDLE file = ::CreateFileA((folder + "wexgrid_exit_record.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(file);
}
}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) g_self = instance;
    // A non-null reserved at DLL_PROCESS_DETACH means the process is ending rather than
    // FreeLibrary unloading the module, so the record is written only then.
    if (reason == DLL_PROCESS_DETACH && reserved) WriteRecord();
    return TRUE;
}
