// CWaitingBrowser: the local waiting page of the quote and trade tabs, shown by the holder of the
// client's window while no client window is known. A browser of the shell's own kind, silenced
// after every page, without scroll bars or border; it deletes itself when its window goes.
#pragma once

#include "WebControl.h"

class CWaitingBrowser : public CWebControl {
public:
    CWaitingBrowser();

    HRESULT OnGetHostInfo(DOCHOSTUIINFO* info) override;

protected:
    void PostNcDestroy() override { delete this; }
};
