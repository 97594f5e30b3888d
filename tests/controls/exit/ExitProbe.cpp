// Ends its process with the controls library still loaded, as a host that exits without unloading
// it does. The skin engine is loaded first and the recorder next, so the process detaches the
// library first, then the recorder (which writes the engine's record), then the engine.
#include <windows.h>

#include <string>

int main() {
    char path[MAX_PATH] = {};
    DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    folder.erase(folder.find_last_of('\\') + 1);
    for (const char* name : {"SkinSE.dll", "WexgridExitRecorder.dll", "WexgridCopy.dll"})
        if (!::LoadLibraryExA((folder + name).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) return 1;
    return 0;
}
