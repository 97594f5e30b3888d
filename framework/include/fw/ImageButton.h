// CImageButton: a push button that can show a bitmap in place of its caption, keeps its own tool
// tip and is drawn without the platform's visual theme.
#pragma once

#include "fw/Controls.h"
#include "fw/String.h"

#include <windows.h>

class CImageButton : public CButton {
    DECLARE_DYNAMIC(CImageButton)

public:
    CImageButton();
    ~CImageButton() override;

    // Shows the bitmap (owned by the button from now on; NULL shows the caption again).
    void SetImage(HBITMAP bitmap);
    HBITMAP GetImage() const { return m_image; }
    // Loads a device-independent bitmap file at its own size; FALSE (and no picture) when it cannot.
    BOOL SetImageFile(const char* path);
    // The tip shown while the pointer rests on the button; made with the button's window.
    void SetTooltip(const char* text);
    CString GetTooltip() const { return m_tooltipText; }
    // TRUE: drawn as a classic button even where the process uses visual themes.
    void SetNoTheme(BOOL noTheme);
    BOOL IsNoTheme() const { return m_noTheme; }

    void OnDestroy() override;

private:
    void ReleaseImage();

    HBITMAP m_image;
    HWND m_tooltip;
    CString m_tooltipText;
    BOOL m_noTheme;
};
