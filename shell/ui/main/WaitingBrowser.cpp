#include "WaitingBrowser.h"

namespace {

// Dialog, no help menu, no 3D border, no scroll bars, no UTF-8 URL encoding, themed.
const DWORD kHostFlags = 0x4100F;

}  // namespace

CWaitingBrowser::CWaitingBrowser() {
    ModifyControlFlags(WCF_INJECT_ONERROR, 0);
    SetPanelCaption("正在加载");
}

HRESULT CWaitingBrowser::OnGetHostInfo(DOCHOSTUIINFO* info) {
    if (!info) return E_POINTER;
    info->dwFlags = kHostFlags;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}
