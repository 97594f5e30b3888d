// SkinSE stand-in: every export is __stdcall, takes any argument (NULL texts included), may be
// called in any order and any number of times, and records what it was asked.
// It draws the skin of the loaded folder (face\skin\skin.ini and its pictures, made by
// content/face/make_skin.py): a window of this process bound to an item the skin names is drawn
// by the item's kind (the main frame without its system caption, buttons by state, texts); a
// button's caption comes from the skin or else from the control's own text. Windows bound to
// items the skin does not name keep their own look, with their sub-item texts drawn over it.
// Windows of other processes are recorded but not touched.
// SkinSE_Test_Dump writes the record as text lines:
//   "folder\t<name>"                      last skin folder loaded
//   "bind\t<hwnd>\t<item>"                current item of a window (hwnd in decimal)
//   "sub\t<hwnd>\t<name>\t<flag>\t<text>"  current text of a window's sub-item
//   "menu.skin\t<name>", "menu.enabled\t<0|1>", "menu.image\t<id>\t<path>"
//   "call\t<export>"                      every call in order
#include <windows.h>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <files/path_parts.h>

#include "skin_look.h"
#include "skin_paint.h"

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
SkinLook g_look;
// Buttons the pointer is over.
std::set<HWND> g_hover;

LRESULT CALLBACK SkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

std::string Text(const char* text) { return text ? text : ""; }

// A folder relative to the running program's folder (never the current folder).
std::string ProgramPath(const std::string& folder) {
    if (folder.empty() || folder.find(':') != std::string::npos || folder[0] == '\\' || folder[0] == '/') return folder;
    return files::ModuleFolder(nullptr) + folder;
}

std::string HandleText(HWND window) { return std::to_string(reinterpret_cast<UINT_PTR>(window)); }

std::string SubItem(HWND window, const char* name) {
    auto found = g_record.subItems.find(std::make_pair(window, std::string(name)));
    return found == g_record.subItems.end() ? std::string() : found->second.second;
}

// What painting a window needs, copied under the lock: its look (kind None when the skin does
// not name its item), its texts and pointer state, and its parent's frame look and title.
struct WindowLook {
    SkinItem item;
    SkinPaintState state;
    SkinItem parent;
    std::string parentTitle;
};

SkinItem LookOfItem(HWND window) {
    auto binding = g_record.bindings.find(window);
    const SkinItem* found = binding == g_record.bindings.end() ? nullptr : g_look.Find(binding->second);
    return found ? *found : SkinItem();
}

WindowLook LookOf(HWND window) {
    WindowLook look;
    std::lock_guard<std::mutex> hold(g_lock);
    look.item = LookOfItem(window);
    look.state.title = SubItem(window, "title.text");
    look.state.status = SubItem(window, "static.normal");
    look.state.hover = g_hover.count(window) != 0;
    if (HWND parent = GetParent(window)) {
        look.parent = LookOfItem(parent);
        look.parentTitle = SubItem(parent, "title.text");
    }
    return look;
}

// Sub-item texts over a window the skin does not draw.
void DrawOverlay(HWND window, const WindowLook& look) {
    if (look.state.title.empty() && look.state.status.empty()) return;
    HDC dc = GetDC(window);
    if (!dc) return;
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    HGDIOBJ previousFont = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    RECT client;
    GetClientRect(window, &client);
    if (!look.state.title.empty()) {
        RECT titleRect = {client.left + 8, client.top + 4, client.right - 8, client.top + 22};
        DrawTextA(dc, look.state.title.c_str(), -1, &titleRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (!look.state.status.empty()) {
        // A window of two lines or more wraps the text from its top; a low one shows one line.
        TEXTMETRICA metrics = {};
        GetTextMetricsA(dc, &metrics);
        UINT format = client.bottom >= 2 * metrics.tmHeight ? DT_LEFT | DT_WORDBREAK | DT_NOPREFIX
                                                            : DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        DrawTextA(dc, look.state.status.c_str(), -1, &client, format);
    }
    SelectObject(dc, previousFont);
    ReleaseDC(window, dc);
}

void PaintChild(HWND window, HDC dc, const WindowLook& look) {
    PaintSkinnedChild(window, dc, look.item, look.state, look.parent.kind == SkinKind::Frame ? &look.parent : nullptr,
                      look.parentTitle);
}

// Draws a skinned child at once (after the control's own procedure changed its state).
void RedrawChild(HWND window) {
    WindowLook look = LookOf(window);
    if (look.item.kind != SkinKind::Button && look.item.kind != SkinKind::Text) return;
    if (!IsWindowVisible(window)) return;
    if (HDC dc = GetDC(window)) {
        PaintChild(window, dc, look);
        ReleaseDC(window, dc);
    }
}

void SetHover(HWND window, bool hover) {
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if ((g_hover.count(window) != 0) == hover) return;
        if (hover)
            g_hover.insert(window);
        else
            g_hover.erase(window);
    }
    if (hover) {
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, window, 0};
        TrackMouseEvent(&track);
    }
    RedrawChild(window);
}

// A frame the skin draws has no system caption or sizing border: the header band is its caption.
// A frame with a band asks for its frame anew in any case, so that the band is reserved.
void MakeCaptionless(HWND window, bool band) {
    if (GetParent(window)) return;
    LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    if (!(style & WS_CAPTION) && !band) return;
    SetWindowLongPtrA(window, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION | WS_THICKFRAME));
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool HasBand(HWND window, const SkinItem& look) { return look.band > 0 && !GetParent(window); }

void PaintBand(HWND window, const WindowLook& look) {
    if (HDC dc = GetWindowDC(window)) {
        PaintFrameBand(window, dc, look.item, look.state.title);
        ReleaseDC(window, dc);
    }
}

// The non-client messages of a frame with a band: the band above the client area and a one-pixel
// border around it; the band moves the window as a caption does. FALSE: not handled here.
bool BandMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const WindowLook& look, LRESULT* result) {
    switch (message) {
    case WM_NCCALCSIZE: {
        RECT* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
        if (rect) {
            rect->top += look.item.band;
            InflateRect(rect, -1, 0);
            rect->bottom -= 1;
            if (rect->bottom < rect->top) rect->bottom = rect->top;
        }
        *result = 0;
        return true;
    }
    case WM_NCPAINT:
        PaintBand(window, look);
        *result = 0;
        return true;
    case WM_NCACTIVATE:
        PaintBand(window, look);
        *result = TRUE;
        return true;
    case WM_NCHITTEST: {
        RECT frame = {};
        GetWindowRect(window, &frame);
        POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (!PtInRect(&frame, point)) return false;
        if (point.y < frame.top + look.item.band) {
            *result = HTCAPTION;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// Messages after which a button's own procedure has drawn its default face over the skin's.
bool ChangesButtonFace(UINT message) {
    switch (message) {
    case BM_SETSTATE: case BM_SETCHECK: case BM_SETSTYLE: case WM_ENABLE: case WM_SETTEXT: case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: case WM_SETFOCUS: case WM_KILLFOCUS: case WM_CAPTURECHANGED:
    case WM_KEYDOWN: case WM_KEYUP: case WM_UPDATEUISTATE:
        return true;
    default:
        return false;
    }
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
        {
            std::lock_guard<std::mutex> hold(g_lock);
            g_hover.erase(window);
        }
        Unsubclass(window, TakeSubclass(window));
        return CallWindowProcA(previous, window, message, wParam, lParam);
    }
    try {
        WindowLook look = LookOf(window);
        switch (look.item.kind) {
        case SkinKind::Frame:
            if (HasBand(window, look.item)) {
                LRESULT result = 0;
                if (BandMessage(window, message, wParam, lParam, look, &result)) return result;
                if (message == WM_SETTEXT) {
                    LRESULT set = CallWindowProcA(previous, window, message, wParam, lParam);
                    PaintBand(window, look);
                    return set;
                }
            }
            if (message == WM_ERASEBKGND) {
                PaintFrameBackground(window, reinterpret_cast<HDC>(wParam), look.item, look.state.title);
                return 1;
            }
            break;
        case SkinKind::Button:
        case SkinKind::Text:
            if (message == WM_ERASEBKGND) return 1;
            if (message == WM_PRINTCLIENT) {
                PaintChild(window, reinterpret_cast<HDC>(wParam), look);
                return 0;
            }
            if (message == WM_PAINT) {
                PAINTSTRUCT paint;
                if (HDC dc = BeginPaint(window, &paint)) {
                    PaintChild(window, dc, look);
                    EndPaint(window, &paint);
                }
                return 0;
            }
            if (message == WM_MOUSEMOVE && look.item.kind == SkinKind::Button) SetHover(window, true);
            if (message == WM_MOUSELEAVE) SetHover(window, false);
            if (ChangesButtonFace(message)) {
                LRESULT result = CallWindowProcA(previous, window, message, wParam, lParam);
                RedrawChild(window);
                return result;
            }
            break;
        case SkinKind::None:
            if (message == WM_PAINT) {
                LRESULT result = CallWindowProcA(previous, window, message, wParam, lParam);
                DrawOverlay(window, look);
                return result;
            }
            break;
        }
    } catch (...) {
    }
    return CallWindowProcA(previous, window, message, wParam, lParam);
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
        g_look.Load(ProgramPath(Text(folder)));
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
        SkinItem look;
        {
            std::lock_guard<std::mutex> hold(g_lock);
            look = LookOfItem(window);
        }
        if (look.kind == SkinKind::Frame && IsWindow(window)) MakeCaptionless(window, look.band > 0);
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
