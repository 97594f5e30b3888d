// FollowUp.exe: a program started after an installation. Writes its command line and working
// folder to "followup.txt" in its working folder, so a test can tell how it was started.
#include <windows.h>

#include <stdio.h>

int main() {
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    FILE* file = fopen("followup.txt", "wb");
    if (!file) return 1;
    fprintf(file, "%s\r\n%s\r\n", GetCommandLineA(), folder);
    fclose(file);
    return 0;
}
