// A child for the launcher's tests, copied wherever a test needs a program of its own path.
//   wait             runs until it is ended from outside
//   exit-when FILE   ends with exit code 5 once FILE exists
#include <windows.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    std::string line = GetCommandLineA();
    const std::string exitWhen = "exit-when ";
    size_t at = line.find(exitWhen);
    if (at != std::string::npos) {
        std::string file = line.substr(at + exitWhen.size());
        while (GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES) Sleep(20);
        return 5;
    }
    for (;;) Sleep(INFINITE);
}
