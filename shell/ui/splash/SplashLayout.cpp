#include "SplashLayout.h"

#include <cstdlib>

#include "shell/SecrityConfigReader.h"

namespace {

// The built-in layout: a 480 x 300 window with the animation in the middle and the tip below.
const RECT kBuiltInClient = {0, 0, 480, 300};
const RECT kBuiltInTipRect = {20, 262, 460, 290};
const RECT kBuiltInAnimationRect = {224, 196, 256, 228};
const char kBuiltInTipText[] = "正在启动，请稍候...";
const char kBuiltInBackground[] = "bkimage.png";
const char kBuiltInAnimationFile[] = "loading.gif";

// A missing attribute reads 0, and atoi also gives 0 for text that does not start with a number;
// "abc" reads 0 and "12px" reads 12.
int NumberOf(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? atoi(value) : 0;
}

// A missing attribute gives an empty string, so callers cannot tell it from an attribute written
// as empty.
CString TextOf(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? CString(value) : CString();
}

// Attributes l, t, w, h become {l, t, l + w, t + h}; l=20 t=262 w=440 h=28 gives {20, 262, 460,
// 290}. Each missing attribute counts as 0.
RECT RectOf(const TiXmlElement* element) {
    int left = NumberOf(element, "l"), top = NumberOf(element, "t");
    return RECT{left, top, left + NumberOf(element, "w"), top + NumberOf(element, "h")};
}

CString FaceFile(const CString& appFolder, const CString& name) {
    CString path;
    path.Format("%sface\\splash\\%s", appFolder.GetString(), name.GetString());
    return path;
}

}  // namespace

// Joins the same way as FaceFile, so appFolder is expected to end with a backslash.
CString SplashLayoutPath(const CString& appFolder) { return appFolder + "face\\splash\\config.xml"; }

SplashLayoutStatus ReadSplashLayout(const CString& appFolder, SplashLayout* layout) {
    TSecrityConfigReader document;
    // A file that cannot be loaded leaves layout exactly as the caller passed it.
    if (!document.LoadConfigFile(SplashLayoutPath(appFolder))) return SPLASH_LAYOUT_UNREADABLE;
    const TiXmlElement* root = document.RootElement();
    if (!root) return SPLASH_LAYOUT_UNREADABLE;

    // Only the first element of each name is read, and later duplicates are ignored. An empty
    // timeout element reads 0, which makes the splash time out on its first poll tick.
    if (const TiXmlElement* timeout = root->FirstChildElement("timeout")) {
        const char* text = timeout->GetText();
        layout->timeout = text ? atoi(text) : 0;
    }
    if (const TiXmlElement* client = root->FirstChildElement("client")) layout->client = RectOf(client);
    if (const TiXmlElement* tip = root->FirstChildElement("tip_message")) {
        layout->tipText = TextOf(tip, "text");
        layout->tipRect = RectOf(tip);
        layout->tipFontName = TextOf(tip, "ftname");
        layout->tipSize = NumberOf(tip, "ftsize");
        // Only the exact text "true" sets bold. A missing ftbold attribute, or "TRUE", turns bold
        // off and overrides the default.
        layout->tipBold = TextOf(tip, "ftbold") == "true";
    }
    if (const TiXmlElement* animation = root->FirstChildElement("loading_gif")) {
        // The rectangle is taken even when filename is empty; the completeness check at the end
        // judges the name separately.
        layout->animationFile = FaceFile(appFolder, TextOf(animation, "filename"));
        layout->animationRect = RectOf(animation);
    }
    if (const TiXmlElement* background = root->FirstChildElement("bkimage"))
        layout->backgroundFile = FaceFile(appFolder, TextOf(background, "filename"));
    if (const TiXmlElement* banners = root->FirstChildElement("banners")) {
        layout->bannersRect = RectOf(banners);
        layout->bannerInterval = NumberOf(banners, "timeout");
        // Banners are appended to whatever list layout already holds. A banner without filename
        // still gets an entry, whose path is the folder alone.
        for (const TiXmlElement* banner = banners->FirstChildElement("banner"); banner;
             banner = banner->NextSiblingElement("banner")) {
            layout->banners.push_back(SplashBanner{FaceFile(appFolder, TextOf(banner, "filename")), TextOf(banner, "link")});
        }
    }
    // Each ico child becomes one tab button; a missing tabindex reads 0.
    if (const TiXmlElement* icons = root->FirstChildElement("btnico")) {
        for (const TiXmlElement* icon = icons->FirstChildElement("ico"); icon; icon = icon->NextSiblingElement("ico")) {
            SplashTabButtonLayout button;
            button.rect = RectOf(icon);
            button.normalFile = FaceFile(appFolder, TextOf(icon, "filename_normal"));
            button.overFile = FaceFile(appFolder, TextOf(icon, "filename_over"));
            button.tab = NumberOf(icon, "tabindex");
            layout->buttons.push_back(button);
        }
    }
    // An element present with an empty file name counts as missing, as it names no picture.
    const TiXmlElement* animation = root->FirstChildElement("loading_gif");
    // The element is looked up again instead of testing animationFile, because FaceFile never
    // returns an empty path.
    bool hasAnimation = animation && !TextOf(animation, "filename").IsEmpty();
    // COMPLETE needs both an animation name and at least one banner; tab buttons play no part in
    // the status.
    return hasAnimation && !layout->banners.empty() ? SPLASH_LAYOUT_COMPLETE : SPLASH_LAYOUT_INCOMPLETE;
}

// Fields not set here keep the SplashLayout defaults, such as the 30000 ms timeout and the tip
// font, and the banner and button lists stay empty.
SplashLayout BuiltInSplashLayout(const CString& appFolder) {
    SplashLayout layout;
    layout.client = kBuiltInClient;
    layout.tipText = kBuiltInTipText;
    layout.tipRect = kBuiltInTipRect;
    layout.backgroundFile = FaceFile(appFolder, kBuiltInBackground);
    layout.animationFile = FaceFile(appFolder, kBuiltInAnimationFile);
    layout.animationRect = kBuiltInAnimationRect;
    return layout;
}

SplashLayout LoadSplashLayout(const CString& appFolder, SplashLayoutStatus* status) {
    SplashLayout layout;
    SplashLayoutStatus read = ReadSplashLayout(appFolder, &layout);
    // An INCOMPLETE read is kept as it is; only an unreadable file replaces the whole layout.
    if (read == SPLASH_LAYOUT_UNREADABLE) layout = BuiltInSplashLayout(appFolder);
    // A zero or negative width or height resets both to the built-in 480 x 300 from the same
    // left-top corner; l=100 t=50 w=0 h=200 gives {100, 50, 580, 350}.
    if (layout.client.right - layout.client.left <= 0 || layout.client.bottom - layout.client.top <= 0) {
        layout.client.right = layout.client.left + (kBuiltInClient.right - kBuiltInClient.left);
        layout.client.bottom = layout.client.top + (kBuiltInClient.bottom - kBuiltInClient.top);
    }
    // status reports the read result even when the built-in layout has replaced what was read.
    if (status) *status = read;
    return layout;
}
