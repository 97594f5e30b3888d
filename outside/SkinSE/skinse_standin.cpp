// SkinSE stand-in: every export is __stdcall, takes any argument (NULL texts included), may be
// called in any order and any number of times, and only records what it was asked.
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

std::string Text(const char* text) { return text ? text : ""; }

std::string HandleText(HWND window) { return std::to_string(reinterpret_cast<UINT_PTR>(window)); }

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
        std::lock_guard<std::mutex> hold(g_lock);
        g_record.bindings[window] = Text(item);
        g_record.calls.push_back("SkinSE_SubclassWindow\t" + HandleText(window) + "\t" + Text(item));
        return 1;
    } catch (...) {
        return 0;
    }
}

int __stdcall SkinSE_UnsubclassWindow(HWND window) {
    try {
        std::lock_guard<std::mutex> hold(g_lock);
        g_record.bindings.erase(window);
        g_record.calls.push_back("SkinSE_UnsubclassWindow\t" + HandleText(window));
        return 1;
    } catch (...) {
        return 0;
    }
}

int __stdcall SkinSE_DirectUI_SetSubItemValue(HWND window, const char* subItem, const char* text, int flag) {
    try {
        std::lock_guard<std::mutex> hold(g_lock);
        g_record.subItems[std::make_pair(window, Text(subItem))] = std::make_pair(flag, Text(text));
        g_record.calls.push_back("SkinSE_DirectUI_SetSubItemValue\t" + HandleText(window) + "\t" + Text(subItem));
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
        std::lock_guard<std::mutex> hold(g_lock);
        g_record.bindings.clear();
        g_record.subItems.clear();
        g_record.calls.push_back("UnstallSkinSE");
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
