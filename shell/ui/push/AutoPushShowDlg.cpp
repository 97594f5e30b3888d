#include "AutoPushShowDlg.h"

#include "HostBinding.h"
#include "PushResources.h"
#include "SkinEngine.h"
#include "shell/IMIVGlobalConfig.h"

CAutoPushDHTMLDialog::CAutoPushDHTMLDialog() { ModifyControlFlags(WCF_INJECT_ONERROR, 0); }

HRESULT CAutoPushDHTMLDialog::OnGetHostInfo(DOCHOSTUIINFO* info) {
    if (!info) return E_POINTER;
    info->cbSize = 20;
    info->dwFlags = 0x40005;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

void CAutoPushDHTMLDialog::OnDestroy() {
    Stop();
    CWebControl::OnDestroy();
}

namespace {

// White space a notice's text may carry around its address: blanks, tabs, line breaks and the
// full-width space. Trim matches whole characters, so the trail and lead bytes of two other
// characters are never taken for a full-width space.
const char kBlanks[] = " \t\r\n\xA1\xA1";

bool StartsWithNoCase(const CString& text, const char* prefix) {
    return text.Left(lstrlenA(prefix)).CompareNoCase(prefix) == 0;
}

}  // namespace

CString PushDetailAddress(const CString& text) {
    CString address = text;
    address.Trim(kBlanks);
    if (StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://")) return address;
    // Notices often give their page by host alone.
    if (StartsWithNoCase(address, "www.") || StartsWithNoCase(address, "www3.")) return "http://" + address;
    return CString();
}

CAutoPushShowDlg::CAutoPushShowDlg() : CDialog(IDD_PUSH_DETAIL), m_browser(nullptr), m_shownOptype(0) {}

BOOL CAutoPushShowDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (IMIVGLobalConfig* config = static_cast<IMIVGLobalConfig*>(HostGetObject("MIVGlobalConfig", "")))
        SetWindowText(config->Replace(GetWindowText()));
    RECT work = {0, 0, 0, 0};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    int workWidth = work.right - work.left, workHeight = work.bottom - work.top;
    ::MoveWindow(m_hWnd, (workWidth - 720) / 2, (workHeight - 520) / 2, 720, 545, FALSE);
    if (!m_browser) {
        CAutoPushDHTMLDialog* browser = new CAutoPushDHTMLDialog;
        RECT rect = {0, 0, 712, 490};
        // A browser whose window cannot be made is deleted by its own PostNcDestroy.
        if (browser->CreateBrowser(WS_CHILD, rect, this, 3001)) m_browser = browser;
    }
    SkinSE_SubclassWindow(m_hWnd, "popup_dlg");
    SkinSE_SubclassWindow(::GetDlgItem(m_hWnd, IDC_PUSH_DETAIL_TEXT), "pushmsgPage.static.showmsg");
    SkinSE_SubclassWindow(::GetDlgItem(m_hWnd, IDC_PUSH_BUTTON_MAIN), "pushmsgPage.button.cancel");
    return FALSE;
}

void CAutoPushShowDlg::ShowDetail(int optype, const CString& text) {
    m_shownOptype = optype;
    HWND staticText = ::GetDlgItem(m_hWnd, IDC_PUSH_DETAIL_TEXT);
    if (optype == 1) {
        ::SetWindowTextA(staticText, text);
        ::ShowWindow(staticText, SW_SHOW);
        if (m_browser) m_browser->ShowWindow(SW_HIDE);
        ShowWindow(SW_SHOW);
        BringWindowToTop();
    } else if (optype == 2) {
        ::ShowWindow(staticText, SW_HIDE);
        // Only a web address is opened; any other text shows nothing.
        CString address = PushDetailAddress(text);
        if (address.IsEmpty()) return;
        if (m_browser) {
            m_browser->ShowWindow(SW_SHOW);
            m_browser->Navigate2(address);
        }
        ShowWindow(SW_SHOW);
        BringWindowToTop();
    }
}

BOOL CAutoPushShowDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_PUSH_DETAIL_CLOSE:
    case IDC_PUSH_BUTTON_MAIN:
    case 1028:
        SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

void CAutoPushShowDlg::OnCancel() {
    ShowWindow(SW_HIDE);
    CDialog::OnCancel();
}
