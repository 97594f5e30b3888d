// The forced-upgrade progress dialog (the main program's package downloading while the manager's
// window stays hidden) and the settings dialog (the download folder, in the settings page).
#pragma once

#include <windows.h>

#include <string>

#include "fw/Dialog.h"

class ICataloguePage;
class CDHTMLDialogDlg;

// "%.2fM" above 1048576 bytes, "1K" up to 1024, else "%.0fK".
std::string FormatSizeText(int64_t bytes);

class CDlgUpgrade : public CDialog {
public:
    CDlgUpgrade() : CDialog(4016, nullptr) {}
    BOOL OnInitDialog() override;
    // Escape does not close it.
    void OnCancel() override {}
    void PostNcDestroy() override {}
    void SetStartValues(const char* status, int64_t size);
    // The progress of the entry of that program (nothing when it is not in the catalogue).
    void UpdateProgress(int id);
};

class CDialogSetting : public CDialog {
public:
    CDialogSetting() : CDialog(149, nullptr) {}
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    ~CDialogSetting() override;
    // The page the folder goes to: the dialog's own host unless another is set.
    void SetPage(ICataloguePage* page) { m_page = page; }

private:
    ICataloguePage* Page() const;

    CDHTMLDialogDlg* m_host = nullptr;
    ICataloguePage* m_page = nullptr;
};
