// CSplashWnd: the start-up splash window. It shows a background, cycling banners, a loading
// animation and a tip, and polls every 200 ms whether the start-up has come far enough to show
// the main window; when the configuration asks for it, it stays and offers tab buttons instead.
#pragma once

#include <windows.h>

#include <vector>

#include "SplashLayout.h"
#include "fw/Gdi.h"
#include "fw/Wnd.h"

class CPictureEx;
class CxImage;

// One picture button of the splash that opens a tab of the main window.
struct SplashTabButton {
    CxImage* normal = nullptr;   // owned
    CxImage* over = nullptr;     // owned
    int tab = 0;
    RECT rect = {};
    int hovered = 0;
};

class CSplashWnd : public CWnd {
public:
    CSplashWnd();
    ~CSplashWnd() override;

    // Registers the window class, reads the layout and makes the window (shown, polling); an
    // upgrade found required by then has the sync window ask its question now.
    // FALSE when the window cannot be made; this object is then already deleted. Once the
    // window exists the object deletes itself when the window goes.
    BOOL CreateSplash();
    // Tells the application to forget the splash, then destroys the window.
    void CloseSplash();

    // What the window shows now; read on the window's thread (or right after a sent message).
    BOOL IsStarted() const { return m_started; }
    int GetBannerIndex() const { return m_bannerIndex; }
    int GetTabButtonCount() const { return static_cast<int>(m_buttons.size()); }
    BOOL IsTabButtonHovered(int index) const;
    const SplashLayout& GetLayout() const { return m_layout; }

    LRESULT GuardedWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    int OnCreate(LPCREATESTRUCTA create) override;
    void OnTimer(UINT_PTR id) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnClose() override;
    void OnDestroy() override;
    void PostNcDestroy() override;

private:
    // One check of the start-up; a tick of the poll timer counts its 200 ms.
    void PollStartup(BOOL tick);
    void StopPolling();
    void AskForRequiredUpgrade();
    void NextBanner();
    void LoadBanner();
    void MakeBackBuffer(HDC windowDC);
    void ForgetSplash();

    SplashLayout m_layout;
    BOOL m_started;
    int m_elapsed;
    int m_bannerIndex;
    HICON m_icon;
    CPictureEx* m_animation;
    CxImage* m_banner;
    CxImage* m_background;
    COLORREF m_backgroundColour;
    HDC m_buffer;               // the back buffer, made on the first paint
    HBITMAP m_bufferBitmap;
    HGDIOBJ m_previousBitmap;
    HBRUSH m_brush;
    HPEN m_framePen;
    CFont* m_tipFont;
    std::vector<SplashTabButton*> m_buttons;

    BOOL m_polling;          // the poll timer runs
    BOOL m_forgotten;        // the application has been told that the splash is gone
    int m_handlerDepth;      // messages being handled; deletion waits until they return
    BOOL m_deletePending;
};
