/*
 * Implements the splash window. CreateSplash reads the layout, loads the pictures and makes the
 * window; OnCreate then starts the animation, the banner timer and the 200 ms poll. PollStartup
 * uses the version-check state and the IPC client window to decide when start-up is done. After
 * that the window either closes and asks the main dialog to show, or stays started and offers tab
 * buttons that close it when clicked. Painting goes through a back buffer made on the first paint,
 * and GuardedWindowProc holds back deleting the object until no handler is running.
 */
#include "SplashWnd.h"

#include "WebAddress.h"

#include <shellapi.h>

#include <stdexcept>

#include "CxImage.h"
#include "HostBinding.h"
#include "PictureEx.h"
#include "fw/MessageBox.h"
#include "shell/IIPCInterface.h"
#include "shell/IMIVGlobalConfig.h"
#include "shell/IMIVWinApp.h"
#include "shell/IMainDlg.h"
#include "shell/IToolInterfaces.h"
#include "shell/MainDlgMessages.h"
#include "shell/SyncMessages.h"
#include "shell/common/AppFolders.h"
#include "shell/common/Fonts.h"
#include "shell/common/StartupProgress.h"

namespace {

const char kClassName[] = MIV_SPLASH_WINDOW_CLASS;
const char kFirstTitle[] = "初始化中... ...";
const char kNetworkFailedText[] = "网络连接失败，请检查您的网络连接情况后重试！";
const char kNetworkFailedCaption[] = "网络连接失败";

// Two distinct timer ids; OnTimer tells them apart and passes any other id on to CWnd.
const UINT_PTR kPollTimer = 4096;
const UINT_PTR kBannerTimer = 4097;
const UINT kPollMs = 200;
// Posted when what the poll waits for has arrived: the check runs at once.
const UINT kCheckNow = WM_APP + 0x105;
// Child-window id of the loading animation control.
const UINT kAnimationId = 100;
const int kChineseCharset = 134;

// Version-check states of IOtherInterface::GetVersionCheckState.
const int kNotRegistered = 0;
const int kUpgradeRequired = 1;

template <class T>
T* Lookup(const char* name) {
    return static_cast<T*>(HostGetObject(name, ""));
}

int WidthOf(const RECT& rect) { return rect.right - rect.left; }
int HeightOf(const RECT& rect) { return rect.bottom - rect.top; }

}  // namespace

CSplashWnd::CSplashWnd()
    : m_started(FALSE), m_elapsed(0), m_bannerIndex(0), m_icon(nullptr), m_animation(nullptr), m_banner(nullptr),
      m_background(nullptr), m_backgroundColour(RGB(255, 255, 255)), m_buffer(nullptr), m_bufferBitmap(nullptr),
      m_previousBitmap(nullptr), m_brush(nullptr), m_framePen(nullptr), m_tipFont(nullptr), m_polling(FALSE), m_forgotten(FALSE),
      m_handlerDepth(0), m_deletePending(FALSE) {
    // The icon comes from the application and is not owned here; the destructor does not free it.
    if (IMIVWinApp* app = Lookup<IMIVWinApp>("MIVWinApp")) m_icon = app->GetAppIcon();
    // Made once per object and used as the 1-pixel white outline on every paint; freed in the
    // destructor.
    m_framePen = ::CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
}

CSplashWnd::~CSplashWnd() {
    // Normally the window is already gone by now, because PostNcDestroy deletes the object only
    // after destruction; this line covers a direct delete while the window still exists.
    if (m_hWnd) DestroyWindow();
    delete m_animation;
    delete m_banner;
    delete m_background;
    for (SplashTabButton* button : m_buttons) {
        delete button->normal;
        delete button->over;
        delete button;
    }
    // The original bitmap goes back into the memory DC before the DC is deleted, so the buffer
    // bitmap can then be deleted on its own.
    if (m_buffer) {
        ::SelectObject(m_buffer, m_previousBitmap);
        ::DeleteDC(m_buffer);
    }
    if (m_bufferBitmap) ::DeleteObject(m_bufferBitmap);
    if (m_brush) ::DeleteObject(m_brush);
    if (m_framePen) ::DeleteObject(m_framePen);
    delete m_tipFont;
}

BOOL CSplashWnd::CreateSplash() {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = ::DefWindowProcA;
    windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_INFOBK + 1));
    windowClass.lpszClassName = kClassName;
    // The object is deleted before the throw, so the caller must not touch it afterwards.
    if (!AfxRegisterClass(&windowClass)) {
        delete this;
        throw std::runtime_error("the splash window class cannot be registered");
    }

    // The layout must be read before CreateEx, because OnCreate runs inside CreateEx and uses its
    // rectangles and file names.
    m_layout = LoadSplashLayout(GetAppFolder());
    m_background = new CxImage;
    // A missing or unreadable background leaves an invalid image, which OnPaint skips.
    m_background->Load(m_layout.backgroundFile, CXIMAGE_FORMAT_UNKNOWN);
    // Button pictures are loaded now, although they are drawn only once m_started is set.
    for (const SplashTabButtonLayout& layout : m_layout.buttons) {
        SplashTabButton* button = new SplashTabButton;
        button->normal = new CxImage(layout.normalFile, CXIMAGE_FORMAT_UNKNOWN);
        button->over = new CxImage(layout.overFile, CXIMAGE_FORMAT_UNKNOWN);
        button->tab = layout.tab;
        button->rect = layout.rect;
        m_buttons.push_back(button);
    }

    // A window that cannot be made takes this object with it (PostNcDestroy).
    const RECT& client = m_layout.client;
    if (!CreateEx(WS_EX_CONTROLPARENT, kClassName, kFirstTitle, WS_POPUP | WS_CLIPSIBLINGS, client.left, client.top,
                  WidthOf(client), HeightOf(client), nullptr, nullptr))
        return FALSE;
    // Runs only after the window exists, because the sync window asks its question only over this
    // window.
    AskForRequiredUpgrade();
    return TRUE;
}

// The sync window asks the forced-upgrade question only over this window, so an answer that came
// before the window existed was dropped there. The version state still says so: ask again.
void CSplashWnd::AskForRequiredUpgrade() {
    IOtherInterface* other = Lookup<IOtherInterface>("IOTHERINTERFACE");
    // Nothing is asked unless the state is exactly kUpgradeRequired.
    if (!other || other->GetVersionCheckState() != kUpgradeRequired) return;
    if (IMIVMessageSync* sync = Lookup<IMIVMessageSync>("MIVMessageSync"))
        sync->PostSyncMessage(WMU_SYNC_FORCE_UPGRADE, 0, 0);
}

void CSplashWnd::CloseSplash() {
    ForgetSplash();
    DestroyWindow();   // ends the splash thread; this object goes with the window
}

void CSplashWnd::ForgetSplash() {
    // The flag makes ResetSplashThread run at most once, whether CloseSplash, OnDestroy or both
    // get here.
    if (m_forgotten) return;
    m_forgotten = TRUE;
    if (IMIVWinApp* app = Lookup<IMIVWinApp>("MIVWinApp")) app->ResetSplashThread();
}

BOOL CSplashWnd::IsTabButtonHovered(int index) const {
    return index >= 0 && index < static_cast<int>(m_buttons.size()) && m_buttons[index]->hovered;
}

// The window may be destroyed by one of its own handlers; the object stays until the outermost
// handler has returned, since the framework still uses it on the way out.
LRESULT CSplashWnd::GuardedWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Counts nesting, because a handler can send messages that re-enter here. When OnLButtonDown
    // calls CloseSplash, WM_NCDESTROY arrives at depth 2, and the delete waits until the depth
    // falls back to 0.
    ++m_handlerDepth;
    LRESULT result = CWnd::GuardedWindowProc(message, wParam, lParam);
    if (--m_handlerDepth == 0 && m_deletePending) delete this;
    return result;
}

void CSplashWnd::PostNcDestroy() {
    // Inside a handler the delete is left to GuardedWindowProc; outside any handler the object
    // goes at once.
    if (m_handlerDepth > 0)
        m_deletePending = TRUE;
    else
        delete this;
}

int CSplashWnd::OnCreate(LPCREATESTRUCTA create) {
    if (CWnd::OnCreate(create) == -1) return -1;
    // Centering on the desktop overrides the layout's left and top, so only the layout's size is
    // kept.
    CenterWindow(CWnd::FromHandle(::GetDesktopWindow()));
    SetIcon(m_icon, TRUE);
    SetIcon(m_icon, FALSE);

    m_animation = new CPictureEx;
    // Draw is called only when both the control and the file are good; otherwise the control stays
    // empty.
    if (m_animation->Create("", WS_CHILD | WS_VISIBLE, m_layout.animationRect, this, kAnimationId) &&
        m_animation->Load(m_layout.animationFile)) {
        m_animation->Draw();
    }

    // WS_CAPTION is removed, SWP_FRAMECHANGED makes the new frame take effect, and SWP_SHOWWINDOW
    // shows the window.
    ModifyStyle(WS_CAPTION, 0);
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    // The banner timer runs even with no banners; NextBanner then returns at once.
    SetTimer(kBannerTimer, static_cast<UINT>(m_layout.bannerInterval));
    SetTimer(kPollTimer, kPollMs);
    m_polling = TRUE;
    // kCheckNow runs a check without a tick, so it does not advance the timeout count.
    HandleMessage(kCheckNow, [this](WPARAM, LPARAM) -> LRESULT {
        PollStartup(FALSE);
        return 0;
    });
    // The watch is stopped in StopPolling, which every result of the poll and OnDestroy call.
    WatchStartupProgress(m_hWnd, kCheckNow);

    RECT window;
    GetWindowRect(&window);
    // The region is in window coordinates with 6 by 6 rounded corners. Once SetWindowRgn succeeds
    // the system owns the region, so it is deleted only on failure.
    HRGN region = ::CreateRoundRectRgn(0, 0, WidthOf(window), HeightOf(window), 6, 6);
    if (region && !::SetWindowRgn(m_hWnd, region, TRUE)) ::DeleteObject(region);   // the system owns it once set

    // Loads the first banner, as m_bannerIndex is still 0 here.
    LoadBanner();
    Invalidate();
    return 0;
}

void CSplashWnd::OnTimer(UINT_PTR id) {
    if (id == kBannerTimer)
        NextBanner();
    else if (id == kPollTimer)
        PollStartup(TRUE);
    else
        CWnd::OnTimer(id);
}

void CSplashWnd::LoadBanner() {
    if (m_layout.banners.empty()) return;
    if (!m_banner) m_banner = new CxImage;
    // Every banner is loaded as PNG, whatever its extension.
    m_banner->Load(m_layout.banners[m_bannerIndex].file, CXIMAGE_FORMAT_PNG);
}

void CSplashWnd::NextBanner() {
    if (m_layout.banners.empty()) return;
    // Wraps around: with 3 banners the index goes 0, 1, 2, 0. Only the banner rectangle is
    // repainted.
    m_bannerIndex = (m_bannerIndex + 1) % static_cast<int>(m_layout.banners.size());
    LoadBanner();
    InvalidateRect(&m_layout.bannersRect);
}

void CSplashWnd::StopPolling() {
    KillTimer(kPollTimer);
    m_polling = FALSE;
    // StopPolling can run more than once, after a result and again in OnDestroy.
    StopWatchingStartupProgress(m_hWnd);
}

void CSplashWnd::PollStartup(BOOL tick) {
    // Returns early once polling has stopped, which also ignores a late kCheckNow.
    if (!m_polling) return;
    // Compared before this call adds its tick. With the default 30000 ms and 200 ms ticks, the
    // 151st tick's check sees 30000, and the 152nd sees 30200 and times out.
    BOOL timedOut = m_elapsed > m_layout.timeout;
    IMainDlg* main = Lookup<IMainDlg>("MainDlgObj");
    IIPCInterface* ipc = Lookup<IIPCInterface>("IIPCInterface");
    IMIVGLobalConfig* config = Lookup<IMIVGLobalConfig>("MIVGlobalConfig");
    IOtherInterface* other = Lookup<IOtherInterface>("IOTHERINTERFACE");

    // Ready means the IPC client window exists, or the timeout has passed, in which case start-up
    // goes on without it.
    BOOL ready = timedOut || (ipc && ipc->GetClientWindow() != nullptr);
    // Without IOtherInterface the check keeps waiting even past the timeout, still counting ticks.
    if (!ready || !other) {
        if (tick) m_elapsed += kPollMs;
        return;
    }
    int state = other->GetVersionCheckState();
    // Polling stops before the modal box opens, so no further check runs while it is shown.
    if (state == kNotRegistered) {
        StopPolling();
        FwMessageBox(m_hWnd, kNetworkFailedText, kNetworkFailedCaption, MB_OK);
        if (main) main->ExitClient();
        return;
    }
    if (state == kUpgradeRequired) {
        // The sync window's forced-upgrade question ends the program: the answer posted it, or
        // this window asked for it when it was made.
        StopPolling();
        return;
    }

    // From here the window counts as started: paint shows the tab buttons instead of the tip, and
    // clicks on buttons and closing are accepted.
    m_started = TRUE;
    if (config) SetWindowText(config->GetTitle());
    if (m_animation && m_animation->m_hWnd) m_animation->ShowWindow(SW_HIDE);
    StopPolling();
    // When there is no configuration, or it does not ask the splash to wait, the main dialog is
    // told to show (wParam 1) and the splash closes. Otherwise the splash stays and repaints with
    // its buttons.
    if (!config || !config->GetSplashWait()) {
        if (main) ::PostMessageA(main->GetHwnd(), WMU_SHOW_MAINDLG, 1, 0);
        CloseSplash();
        return;
    }
    Invalidate();
}

// The buffer is sized from the layout's client size, not from the real window, and it lasts for
// the life of the object.
void CSplashWnd::MakeBackBuffer(HDC windowDC) {
    int width = WidthOf(m_layout.client), height = HeightOf(m_layout.client);
    m_buffer = ::CreateCompatibleDC(windowDC);
    m_bufferBitmap = ::CreateCompatibleBitmap(windowDC, width, height);
    // On failure both handles go back to null, so the next paint tries again.
    if (!m_buffer || !m_bufferBitmap) {
        if (m_buffer) ::DeleteDC(m_buffer);
        if (m_bufferBitmap) ::DeleteObject(m_bufferBitmap);
        m_buffer = nullptr;
        m_bufferBitmap = nullptr;
        return;
    }
    m_previousBitmap = ::SelectObject(m_buffer, m_bufferBitmap);
    m_brush = ::CreateSolidBrush(m_backgroundColour);
    // The tip font is made once together with the buffer and reused on every paint.
    m_tipFont = CreateCustomFont(m_layout.tipFontName, m_layout.tipSize, m_layout.tipBold ? 2 : 0, FALSE, 0, 0,
                                 kChineseCharset);
}

// Skipping the erase leaves the back buffer copy as the only drawing, so the window does not
// flicker.
BOOL CSplashWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CSplashWnd::OnPaint() {
    CPaintDC paint(this);
    if (!m_buffer) MakeBackBuffer(paint.GetSafeHdc());
    // Without a buffer nothing is drawn, but CPaintDC still ends the paint.
    if (!m_buffer) return;
    int width = WidthOf(m_layout.client), height = HeightOf(m_layout.client);

    // The buffer's clip, pen and font are saved here and restored after drawing, so the clip set
    // for this paint does not limit the next one.
    int saved = ::SaveDC(m_buffer);
    RECT clip;
    // Only the invalid part is redrawn into the buffer. The rest keeps the earlier picture, and
    // the whole buffer is then copied out.
    if (::GetClipBox(paint.GetSafeHdc(), &clip) != ERROR) ::IntersectClipRect(m_buffer, clip.left, clip.top, clip.right, clip.bottom);
    ::SetBkMode(m_buffer, TRANSPARENT);

    ::SelectObject(m_buffer, m_framePen);
    ::Rectangle(m_buffer, 0, 0, width, height);   // white: the frame pen and the default white brush

    RECT all = {0, 0, width, height};
    // Layers go back to front: white frame, background, banner, then buttons or tip on top.
    if (m_background && m_background->IsValid()) m_background->Draw(m_buffer, all);
    if (m_banner && m_banner->IsValid()) m_banner->Draw(m_buffer, m_layout.bannersRect);

    if (m_started) {
        for (SplashTabButton* button : m_buttons) {
            CxImage* picture = button->hovered ? button->over : button->normal;
            if (picture && picture->IsValid()) picture->Draw(m_buffer, button->rect);
        }
    } else {
        ::SetTextColor(m_buffer, RGB(255, 255, 255));
        if (m_tipFont) ::SelectObject(m_buffer, m_tipFont->GetSafeHandle());
        RECT tip = m_layout.tipRect;
        ::DrawTextA(m_buffer, m_layout.tipText, m_layout.tipText.GetLength(), &tip, 0);
    }

    ::RestoreDC(m_buffer, saved);
    ::BitBlt(paint.GetSafeHdc(), 0, 0, width, height, m_buffer, 0, 0, SRCCOPY);
}

void CSplashWnd::OnMouseMove(UINT flags, CPoint point) {
    if (m_started) {
        // The hand over any button, the arrow elsewhere.
        bool overButton = false;
        for (SplashTabButton* button : m_buttons) {
            // hovered changes only when the pointer crosses a button edge, so a move repaints at
            // most the buttons entered or left.
            bool inside = ::PtInRect(&button->rect, point) != FALSE;
            overButton = overButton || inside;
            if (inside != (button->hovered != 0)) {
                button->hovered = inside ? 1 : 0;
                InvalidateRect(&button->rect);
            }
        }
        ::SetCursor(::LoadCursorA(nullptr, overButton ? IDC_HAND : IDC_ARROW));
    }
    CWnd::OnMouseMove(flags, point);
}

void CSplashWnd::OnLButtonDown(UINT flags, CPoint point) {
    CWnd::OnLButtonDown(flags, point);
    // Banner clicks work before and after start; the link is that of the banner shown now.
    if (::PtInRect(&m_layout.bannersRect, point) && !m_layout.banners.empty()) {
        const CString& link = m_layout.banners[m_bannerIndex].link;
        // The layout file is outside data: only an http(s) address goes to the system browser.
        if (!link.IsEmpty()) OpenInSystemBrowser(link);
    }
    // Tab buttons act only after start, and the first button containing the point wins.
    if (!m_started) return;
    for (SplashTabButton* button : m_buttons) {
        if (!::PtInRect(&button->rect, point)) continue;
        if (IMIVMessageSync* sync = Lookup<IMIVMessageSync>("MIVMessageSync"))
            sync->PostSyncMessage(WMU_SYNC_SELECT_TAB, static_cast<WPARAM>(button->tab), 0);
        CloseSplash();
        return;
    }
}

void CSplashWnd::OnClose() {
    if (!m_started) return;   // the start-up cannot be cancelled from the splash
    // Closing the started splash also asks the application to close its main window.
    if (IMIVWinApp* app = Lookup<IMIVWinApp>("MIVWinApp")) app->CloseMainWindow();
    CloseSplash();
}

void CSplashWnd::OnDestroy() {
    // Timers and the progress watch stop first, so no poll or banner handler runs while the window
    // is being torn down.
    StopPolling();
    KillTimer(kBannerTimer);
    // The animation control is destroyed and deleted before CWnd::OnDestroy; the banner image is
    // freed after it.
    if (m_animation) {
        m_animation->DestroyWindow();
        delete m_animation;
        m_animation = nullptr;
    }
    CWnd::OnDestroy();
    delete m_banner;
    m_banner = nullptr;
    // However the window goes, the application must stop posting to its thread.
    ForgetSplash();
}
