// The program's binding of the outside skin engine SkinSE.dll: each function forwards to the
// export of the same name. The library is loaded by full path from the program folder on first
// use; when it or an export is missing the call does nothing and answers 0 (no caller tests it).
#pragma once

#include <windows.h>

int SkinSE_Init(HWND mainWindow, int flag);
int SkinSE_LoadSkinResourceFromFolder(const char* folder);
int SkinSE_SubclassWindow(HWND window, const char* item);
int SkinSE_UnsubclassWindow(HWND window);
int SkinSE_DirectUI_SetSubItemValue(HWND window, const char* subItem, const char* text, int flag);
int SkinSE_Menu_SetCurrentSkin(const char* menuSkin);
int SkinSE_Menu_EnableSkin(BOOL enable);
int SkinSE_Menu_SetItemImage(const char* itemId, const char* picturePath, int reserved);
int UnstallSkinSE();
