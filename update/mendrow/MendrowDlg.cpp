/*
 * Runs the patch installer behind a modal window that the user can neither close nor dismiss from
 * the keyboard. OnInitDialog hands the window to the installer and starts a worker thread that
 * collects and then installs. The installer reports back through WMU_PATCH_NOTIFY messages, and
 * WindowProc routes them to update the status line or the progress bar, or to show a message box.
 * A one-second timer polls the worker's handle; once the worker has ended, the timer ends the
 * dialog with 1 or 2, taken from the installer's m_succeeded.
 */
#include "MendrowDlg.h"

#include <commctrl.h>
#include <process.h>

#include "MendrowResources.h"
#include "fw/Dc.h"
#include "fw/MessageBox.h"
#include "fw/Module.h"

CMendrowDlg::CMendrowDlg(CPatchInstaller* installer, bool show)
    : CDialog(IDD_MENDROW), m_installer(installer), m_worker(nullptr), m_background(CreateSolidBrush(RGB(80, 192, 192))),
      m_icon(LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME))), m_show(show) {}

CMendrowDlg::~CMendrowDlg() {
    if (m_worker) CloseHandle(m_worker);
    DeleteObject(m_background);
}

BOOL CMendrowDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CString about;
    about.LoadString(IDS_ABOUTBOX);
    if (!about.IsEmpty()) {
        HMENU menu = GetSystemMenu(m_hWnd, FALSE);
        if (menu) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            AppendMenuA(menu, MF_STRING, IDM_ABOUTBOX, about);
        }
    }
    SetIcon(m_icon, TRUE);
    SetIcon(m_icon, FALSE);
    // Placed by fixed offsets, not by the window's own size.
    MoveWindow((GetSystemMetrics(SM_CXSCREEN) - 470) / 2, (GetSystemMetrics(SM_CYSCREEN) - 200) / 2, 399, 160);
    SendDlgItemMessageA(m_hWnd, IDC_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    // This is set before the worker starts, so the installer's first Notify already reaches this
    // window.
    m_installer->m_window = m_hWnd;
    m_worker = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &Worker, this, 0, nullptr));
    SetTimer(1, 1000);
    return TRUE;
}

// Any exception, such as one a test throws from AtStep to cut the run, ends the thread with
// m_succeeded cleared, so the dialog then ends with 2.
unsigned __stdcall CMendrowDlg::Worker(void* self) {
    CPatchInstaller* installer = static_cast<CMendrowDlg*>(self)->m_installer;
    try {
        installer->Collect();
        Sleep(2000);
        installer->Install();
    } catch (...) {
        installer->m_succeeded = 0;
    }
    return 0;
}

void CMendrowDlg::OnSysCommand(UINT id, LPARAM lParam) {
    if (id >= 16 && id <= 31) return;   // the about item does nothing
    Default();
}

void CMendrowDlg::OnClose() {}   // the user cannot close it

void CMendrowDlg::OnTimer(UINT_PTR id) {
    if (id != 1) return;
    // When _beginthreadex failed, m_worker is null and the first tick ends the dialog, with 2
    // because m_succeeded is still 0.
    if (!m_worker || WaitForSingleObject(m_worker, 0) == WAIT_OBJECT_0) {
        KillTimer(1);
        EndDialog(m_installer->m_succeeded ? 1 : 2);
    }
}

void CMendrowDlg::OnWindowPosChanging(WINDOWPOS* pos) {
    Default();
    // With -hideMainWin, stripping the show flag on every position change keeps the window from
    // ever becoming visible.
    if (!m_show) pos->flags &= ~SWP_SHOWWINDOW;
}

HBRUSH CMendrowDlg::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
    // Only the progress bar gets the dialog's brush; every other control is left to the base
    // class.
    if (control && control->GetDlgCtrlID() == IDC_PROGRESS) {
        SetBkColor(dc->GetSafeHdc(), RGB(196, 224, 242));
        return m_background;
    }
    return CDialog::OnCtlColor(dc, control, kind);
}

BOOL CMendrowDlg::PreTranslateMessage(MSG* msg) {
    // Cancel, Enter and Escape are kept from the dialog's own key handling, so none of them can
    // end it.
    if (msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_CANCEL || msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return FALSE;
    return CDialog::PreTranslateMessage(msg);
}

LRESULT CMendrowDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WMU_PATCH_NOTIFY) return OnPatchNotify(wParam, lParam);
    if (message == WM_QUERYDRAGICON) return reinterpret_cast<LRESULT>(m_icon);
    return CDialog::WindowProc(message, wParam, lParam);
}

LRESULT CMendrowDlg::OnPatchNotify(WPARAM code, LPARAM argument) {
    // Notify uses SendMessage, so the worker waits while this runs, and the text pointer it passes
    // stays valid throughout.
    switch (code) {
    case PATCH_NOTIFY_STATUS:
        m_status = reinterpret_cast<const char*>(argument);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        break;
    case PATCH_NOTIFY_PROGRESS:
        SendDlgItemMessageA(m_hWnd, IDC_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(argument), 0);
        break;
    case PATCH_NOTIFY_MESSAGE: {
        CString title;
        title.LoadString(IDS_APP_TITLE);
        FwMessageBox(m_hWnd, reinterpret_cast<const char*>(argument), title, MB_OK);
        break;
    }
    }
    return 0;
}

void CMendrowDlg::OnPaint() {
    CPaintDC paint(this);
    HDC dc = paint.GetSafeHdc();
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    if (IsIconic(m_hWnd)) {
        int x = (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2;
        int y = (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2;
        DrawIcon(dc, x, y, m_icon);
        return;
    }
    HBITMAP picture = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDB_BACKGROUND));
    if (picture) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, picture);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(picture);
    }
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    // The dialog's font draws the title. The status line then gets an Arial font of height 14,
    // created and deleted on each paint, and the original font is selected back before that font
    // is deleted.
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
    TextOutA(dc, 10, 10, "自动升级程序", static_cast<int>(strlen("自动升级程序")));
    HFONT status = CreateFontA(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, "Arial");
    SelectObject(dc, status);
    TextOutA(dc, 130, 110, m_status, m_status.GetLength());
    SelectObject(dc, oldFont);
    DeleteObject(status);
}
