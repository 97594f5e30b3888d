// The splash window's layout: face\splash\config.xml of the program folder, read through the
// secured configuration reader, with a built-in layout for a file that cannot be used.
#pragma once

#include <windows.h>

#include <vector>

#include "fw/String.h"

struct SplashBanner {
    CString file;   // full path
    CString link;   // opened when the banner is clicked; may be empty
};

struct SplashTabButtonLayout {
    CString normalFile;   // full paths
    CString overFile;
    int tab = 0;          // MAINTAB_* id to open
    RECT rect = {};
};

// Rectangles are {l, t, l + w, t + h}; file names are full paths under face\splash\.
struct SplashLayout {
    int timeout = 30000;          // ms the start-up may take before the failure box
    RECT client = {};             // window size and first position
    CString tipText;
    RECT tipRect = {};
    CString tipFontName = "微软雅黑";
    int tipSize = 14;             // pixels
    BOOL tipBold = TRUE;
    CString animationFile;
    RECT animationRect = {};
    CString backgroundFile;
    RECT bannersRect = {};
    int bannerInterval = 2000;    // ms
    std::vector<SplashBanner> banners;
    std::vector<SplashTabButtonLayout> buttons;
};

enum SplashLayoutStatus {
    SPLASH_LAYOUT_COMPLETE = 0,
    SPLASH_LAYOUT_INCOMPLETE = 1,   // read, but without animation file or banners
    SPLASH_LAYOUT_UNREADABLE = 2,   // missing, unreadable, or no root element: layout untouched
};

// "<appFolder>face\splash\config.xml"
CString SplashLayoutPath(const CString& appFolder);
// Reads the file into layout over the values it holds: a missing element keeps them, a missing
// number attribute or an empty timeout reads 0, a missing text attribute "".
SplashLayoutStatus ReadSplashLayout(const CString& appFolder, SplashLayout* layout);
// The layout used when the file cannot be read: a plain window with the program's usual
// background and animation file names, no banners and no tab buttons.
SplashLayout BuiltInSplashLayout(const CString& appFolder);
// What the splash window shows: the file's layout, the built-in one when the file cannot be read;
// a client area without width or height takes the built-in size. Never leaves the splash without
// a window to show, since the splash alone tells the main window to appear.
SplashLayout LoadSplashLayout(const CString& appFolder, SplashLayoutStatus* status = nullptr);
