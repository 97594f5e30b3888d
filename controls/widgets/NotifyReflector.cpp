/*
 * Lets a control receive its own WM_DRAWITEM and chosen WM_COMMAND notifications. The parent
 * window is subclassed once per control, with the control's handle as the subclass id and a heap
 * Reflection as reference data, which is also kept in a map by control. The subclass procedure
 * sends matching messages to the control as reflected messages and keeps them from the parent,
 * while all other messages reach the parent. A Reflection is removed and freed by StopReflecting
 * or when the parent receives WM_NCDESTROY.
 */
#include "NotifyReflector.h"

#include <commctrl.h>

#include <map>
#include <vector>

namespace {

struct Reflection {
    HWND control;
    HWND parent;
    BOOL drawItem;
    std::vector<UINT> codes;
};

// The reflections in force, by control; used on the UI thread only, as the controls are.
std::map<HWND, Reflection*>& Reflections() {
    static std::map<HWND, Reflection*> reflections;
    return reflections;
}

LRESULT CALLBACK ReflectProc(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data);

BOOL WantsCommand(const Reflection& reflection, UINT code) {
    for (UINT wanted : reflection.codes)
        if (wanted == code) return TRUE;
    return FALSE;
}

void Remove(Reflection* reflection) {
    ::RemoveWindowSubclass(reflection->parent, &ReflectProc, reinterpret_cast<UINT_PTR>(reflection->control));
    Reflections().erase(reflection->control);
    delete reflection;
}

LRESULT CALLBACK ReflectProc(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    Reflection* reflection = reinterpret_cast<Reflection*>(data);
    try {
        switch (message) {
        case WM_DRAWITEM: {
            const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // Only items of this control are forwarded; those of the parent's other controls go on
            // to the parent.
            if (reflection->drawItem && item && item->hwndItem == reflection->control) {
                ::SendMessageA(reflection->control, WM_REFLECT_DRAWITEM, wParam, lParam);
                return TRUE;
            }
            break;
        }
        case WM_COMMAND:
            if (reinterpret_cast<HWND>(lParam) == reflection->control && WantsCommand(*reflection, HIWORD(wParam))) {
                ::SendMessageA(reflection->control, WM_REFLECT_COMMAND, wParam, lParam);
                return 0;
            }
            break;
        case WM_NCDESTROY: {
            // The parent finishes its own teardown first; the Reflection is freed afterwards and
            // must not be touched again.
            LRESULT result = ::DefSubclassProc(parent, message, wParam, lParam);
            Remove(reflection);
            return result;
        }
        default: break;
        }
    } catch (...) {
        // No exception may leave a window procedure, so the message counts as handled with 0.
        return 0;
    }
    return ::DefSubclassProc(parent, message, wParam, lParam);
}

}  // namespace

BOOL ReflectNotifications(HWND control, BOOL drawItem, std::initializer_list<UINT> commandCodes) {
    HWND parent = ::GetParent(control);
    if (!control || !parent) return FALSE;
    // When the control is already reflecting, the drawItem and codes of the first call stay in
    // force.
    if (Reflections().count(control)) return TRUE;
    Reflection* reflection = new Reflection{control, parent, drawItem, std::vector<UINT>(commandCodes)};
    if (!::SetWindowSubclass(parent, &ReflectProc, reinterpret_cast<UINT_PTR>(control),
                             reinterpret_cast<DWORD_PTR>(reflection))) {
        delete reflection;
        return FALSE;
    }
    Reflections()[control] = reflection;
    return TRUE;
}

void StopReflecting(HWND control) {
    auto found = Reflections().find(control);
    if (found != Reflections().end()) Remove(found->second);
}
