// The calls the library makes into the skin engine SkinSE.dll. The library never loads the
// engine: it uses the copy that the host program loaded from its folder, or does nothing.
#pragma once

#include <windows.h>

// SkinSE_SubclassWindow (window, skin key); FALSE when the engine is not there.
BOOL SkinSubclassWindow(HWND window, const char* key);
// UnstallSkinSE; FALSE when the engine is not there.
BOOL SkinUninstall();
