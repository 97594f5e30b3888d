// A setup program for the tests: writes "setup-ran.txt" with its command line into its working folder.
#include <windows.h>

#include <cstdio>

int main() {
    FILE* out = fopen("setup-ran.txt", "w");
    if (!out) return 1;
    fputs(GetCommandLineA(), out);
    fclose(out);
    return 0;
}
