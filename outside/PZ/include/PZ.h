// Interface of the outside instant-messaging library PZ.dll as the loader uses it: plain functions,
// the caller removes the arguments, a non-zero result means success.
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

int __cdecl UPZ_Init(const char* workFolder, const char* dataFolder, const char* configFile);
int __cdecl UPZ_SetLoginType(const char* firmCode, int mode, HWND notifyWindow, UINT notifyMessage,
                             int option, int reserved);
int __cdecl UPZ_Login(int kind, const char* account, const char* password, const char* extra,
                      int flags);
int __cdecl UPZ_Uninit(void);

#ifdef __cplusplus
}
#endif
