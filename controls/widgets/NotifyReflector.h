// A control's parent gets the notifications about the control (WM_DRAWITEM, WM_COMMAND with an
// edit's or combo's codes). Controls that draw or watch themselves need them whatever window
// they sit on, so the parent's copies are sent back to the control as reflected messages.
#pragma once

#include <windows.h>

#include <initializer_list>

// Reflected messages: the parent's message id plus this base; parameters unchanged.
const UINT kReflectBase = WM_USER + 0x1C00;
const UINT WM_REFLECT_DRAWITEM = kReflectBase + WM_DRAWITEM;
const UINT WM_REFLECT_COMMAND = kReflectBase + WM_COMMAND;

// From now on the parent of control sends WM_DRAWITEM about it (when drawItem) and WM_COMMAND
// with one of commandCodes back to it, and does not handle them itself. A second call for the
// same control changes nothing. FALSE when the control has no parent.
BOOL ReflectNotifications(HWND control, BOOL drawItem, std::initializer_list<UINT> commandCodes);
// The parent handles the control's notifications itself again.
void StopReflecting(HWND control);
