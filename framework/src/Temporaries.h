// Wrappers that FromHandle makes for handles no permanent object owns. Each thread keeps its
// own; they are dropped when the thread's outermost message loop goes idle or the thread ends,
// so a pointer stays good for the rest of the handler that asked for it.
#pragma once

enum class FwTempKind { Window, GdiObject, DeviceContext };

void* FwFindTemporary(FwTempKind kind, const void* handle);
void FwKeepTemporary(FwTempKind kind, const void* handle, void* wrapper, void (*release)(void* wrapper));
void FwDropTemporaries();   // the calling thread's
