// SkinSE stand-in: every export is __stdcall, takes any argument (NULL texts included), may be
// called in any order and any number of times, and records what it was asked.
// It draws only what a screenshot needs to be read: a window of this process that is bound to an
// item is subclassed, and after its own painting the window gets its sub-item texts ("title.text"
// at its top left, "static.normal" over a static) and, for a push button without text, the last
// part of its item name. Windows of other processes are recorded but not touched.
// SkinSE_Test_Dump writes the record as text lines:
//   "folder\t<name>"                      last skin folder loaded
//   "bind\t<hwnd>\t<item>"                current item of a window (hwnd in decimal)
//   "sub\t<hwnd>\t<name>\t<flag>\t<text>"  current text of a window's sub-item
//   "menu.skin\t<name>", "menu.enabled\t<0|1>", "menu.image\t<id>\t<path>"
//   "call\t<export>"                      every call in order
#include <windows.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

struct SkinRecord {
    std::string folder;
    std::map<HWND, std::string> bindings;
    std::map<std::pair<HWND, std::string>, std::pair<int, std::string>> subItems;
    std::string menuSkin;
    int menuEnabled = 0;
    std::map<std::string, std::string> menuImages;
    std::vector<std::string> calls;
};

std::mutex g_lock;
SkinRecord g_record;
// Windows this library subclassed, with the procedure each had before.
std::map<HWND, WNDPROC> g_subclassed;

LRESULT CALLBACK SkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

std::string Text(const char* text) { return text ? text : ""; }

std::string HandleText(HWND window) { return std::to_string(reinterpret_cast<UINT_PTR>(window)); }

// What a window of this process shows beside its own painting.
struct Overlay {
    std::string item;
    std::string title;    // "title.text"
    std::string status;   // "static.normal"
};

Overlay OverlayOf(HWND window) {
    Overlay overlay;
    std::lock_guard<std::mutex> hold(g_lock);
    auto binding = g_record.bindings.find(window);
    if (binding != g_record.bindings.end()) overlay.item = binding->second;
    auto title = g_record.subItems.find(std::make_pair(window, std::string("title.text")));
    if (title != g_record.subItems.end()) overlay.title = title->second.second;
    auto status = g_record.subItems.find(std::make_pair(window, std::string("static.normal")));
    if (status != g_record.subItems.end()) overlay.status = status->second.second;
    return overlay;
}

bool IsTextlessPushButton(HWND window) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpiA(className, "Button") != 0 || GetWindowTextLengthA(window) > 0) return false;
    LONG_PTR kind = GetWindowLongPtrA(window, GWL_STYLE) & BS_TYPEMASK;
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
}

void DrawOverlay(HWND window) {
    Overlay overlay = OverlayOf(window);
    std::string label;
    if (IsTextlessPushButton(window) && !overlay.item.empty())
        label = overlay.item.substr(overlay.item.find_last_of('.') + 1);
    if (overlay.title.empty() && overlay.status.empty() && label.empty()) return;

    HDC dc = GetDC(window);
    if (!dc) return;
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    HGDIOBJ previousFont = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    RECT client;
    GetClientRect(window, &client);
    if (!overlay.title.empty()) {
        RECT titleRect = {client.left + 8, client.top + 4, client.right - 8, client.top + 22};
        DrawTextA(dc, overlay.title.c_str(), -1, &titleRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (!overlay.status.empty())
        DrawTextA(dc, overlay.status.c_str(), -1, &client, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (!label.empty())
        DrawTextA(dc, label.c_str(), -1, &client, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, previousFont);
    ReleaseDC(window, dc);
}

// Puts SkinProc in front of the window's procedure, once; only windows of this process.
void Subclass(HWND window) {
    DWORD process = 0;
    if (!IsWindow(window) || (GetWindowThreadProcessId(window, &process), process != GetCurrentProcessId())) return;
    WNDPROC current = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
    if (current == &SkinProc) return;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        g_subclassed[window] = current;
    }
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SkinProc));
}

// Gives the window its procedure back when SkinProc is still in front of it.
void Unsubclass(HWND window, WNDPROC previous) {
    if (previous && IsWindow(window) &&
        reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)) == &SkinProc)
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
}

WNDPROC TakeSubclass(HWND window) {
    std::lock_guard<std::mutex> hold(g_lock);
    auto it = g_subclassed.find(window);
    if (it == g_subclassed.end()) return nullptr;
    WNDPROC previous = it->second;
    g_subclassed.erase(it);
    return previous;
}

LRESULT CALLBACK SkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC previous = nullptr;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        auto it = g_subclassed.find(window);
        if (it != g_subclassed.end()) previous = it->second;
    }
    if (!previous) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        Unsubclass(window, TakeSubclass(window));
        return CallWindowProcA(previous, window, message, wParam, lParam);
    }
    LRESULT result = CallWindowProcA(previous, window, message, wParam, lParam);
    if (message == WM_PAINT) {
        try {
            DrawOverlay(window);
        } catch (...) {
        }
    }
    return result;
}

}  // namespace

extern "C" {

int __stdcall SkinSE_Init(HWND mainWindow, int flag) {
    try {
        std::lock_guard<std::mutex> hold(g_lock);
        g_record.calls.push_back("SkinSE_Init\t" + HandleText(mainWindow) + "\t" + std::to_string(flag));
        return 1;
    } catch (...) {
        return 0;
    }
}

int __stdcall SkinSE_LoadSkinResourceFromFolder(const char* folder) {
    try {
        std::lock_guard<std::mutex> hold(g_lock);
        g_record.folder = Text(folder);
        g_record.calls.push_back("SkinSE_LoadSkinResourceFromFolder\t" + Text(folder));
        return 1;
    } catch (...) {
        return 0;
    }
}

int __stdcall SkinSE_SubclassWindow(HWND window, const char* item) {
    try {
        {
            std::lock_guard<std::mutex> hold(g_lock);
            g_record.bindings[window] = Text(item);
            g_record.calls.push_back("SkinSE_SubclassWindow\t" + HandleText(window) + "\t" + Text(item));
        }
        // A new item changes the look at once.
        Subclass(window);
        if (IsWindow(window)) InvalidateRect(window, nullptr, TRUE);
        return 1;
    } catch (...) {
        return 0;
    }
}

int __stdcall SkinSE_UnsubclassWindow(HWND window) {
    try {
        {
            std::lock_guard<std::mutex> hold(g_lock);
            g_record.bindings.erase(window);
            g_record.calls.push_back("SkinSE_UnsubclassWindow\t" + HandleText(window));
        }
        Unsubclass(window, TakeSubclass(window));
        return 1;
    } catch (...) {
        return 0;
    }
}

int __stdcall SkinSE_DirectUI_SetSubItemValue(HWND window, const char* subItem, const char* text, int flag) {
    try {
        {
            std::lock_guard<std::mutex> hold(g_lock);
            g_record.subItems[std::make_pair(window, Text(subItem))] = std::make_pair(flag, Text(text));
            g_record.calls.push_back("SkinSE_DirectUI_SetSubItemValue\t" + HandleText(window) + "\t" + Text(subItem));
        }
        if (IsWindow(window)) InvalidateRect(window, nullptr, TRUE);
        return 1;
    } catch (...) {
        return 0;
    }
}

int __stdcall SkinSE_Menu_SetCurrentSkin(const char* name) {
    try {
        std::lock_guard<std::mutex> hold(g_lock);
        g_record.menuSkin = Text(name);
        g_record.calls.push_back("SkinSE_Menu_SetCurrentSkin\t" + Text(name));
        return 1;
    } catch (...) {
        return 0;
    }
}

int __stdcall SkinSE_Menu_EnableSkin(BOOL enable) {
    try {
        std::lock_guard<std::mutex> hold(g_lock);
        g_record.menuEnabled = enable ? 1 : 0;
        g_record.calls.push_back("SkinSE_Menu_EnableSkin\t" + std::to_string(g_record.menuEnabled));
        return 1;
    } catch (...) {
        return 0;
    }
}

int __stdcall SkinSE_Menu_SetItemImage(const char* itemId, const char* picturePath, int reserved) {
    try {
        std::lock_guard<std::mutex> hold(g_lock);
        g_record.menuImages[Text(itemId)] = Text(picturePath);
        g_record.calls.push_back("SkinSE_Menu_SetItemImage\t" + Text(itemId) + "\t" + std::to_string(reserved));
        return 1;
    } catch (...) {
        return 0;
    }
}

int __stdcall UnstallSkinSE() {
    try {
        std::map<HWND, WNDPROC> subclassed;
        {
            std::lock_guard<std::mutex> hold(g_lock);
            g_record.bindings.clear();
            g_record.subItems.clear();
            g_record.calls.push_back("UnstallSkinSE");
            subclassed.swap(g_subclassed);
        }
        for (const auto& window : subclassed) Unsubclass(window.first, window.second);
        return 1;
    } catch (...) {
        return 0;
    }
}

// Test-only: the record as text (see the top of this file). Returns the full length; writes at
// most size - 1 characters and a terminator when out is given.
int __stdcall SkinSE_Test_Dump(char* out, int size) {
    try {
        std::string dump;
        {
            std::lock_guard<std::mutex> hold(g_lock);
            dump += "folder\t" + g_record.folder + "\n";
            for (const auto& binding : g_record.bindings)
                dump += "bind\t" + HandleText(binding.first) + "\t" + binding.second + "\n";
            for (const auto& sub : g_record.subItems)
                dump += "sub\t" + HandleText(sub.first.first) + "\t" + sub.first.second + "\t" +
                        std::to_string(sub.second.first) + "\t" + sub.second.second + "\n";
            dump += "menu.skin\t" + g_record.menuSkin + "\n";
            dump += "menu.enabled\t" + std::to_string(g_record.menuEnabled) + "\n";
            for (const auto& image : g_record.menuImages) dump += "menu.image\t" + image.first + "\t" + image.second + "\n";
            for (const auto& call : g_record.calls) dump += "call\t" + call + "\n";
        }
        if (out && size > 0) {
            size_t count = dump.size() < static_cast<size_t>(size - 1) ? dump.size() : static_cast<size_t>(size - 1);
            memcpy(out, dump.data(), count);
            out[count] = '\0';
        }
        return static_cast<int>(dump.size());
    } catch (...) {
        return 0;
    }
}

}  // extern "C"
