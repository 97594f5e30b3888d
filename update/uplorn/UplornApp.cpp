// Uplorn.dll's entry. The library starts nothing when it loads: the program that loads it owns
// the one application object of the process, and the transfer library starts itself on first use.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
