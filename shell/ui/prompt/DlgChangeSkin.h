// CDlgChangeSkin: the main window's drop-down of background choices, a modeless dialog that
// hides itself when it loses the activation or the focus and hands each choice to the main window.
#pragma once

#include "PromptResources.h"
#include "fw/Dialog.h"

// What the skin chooser asks of the main window (CMainDlg::SetSkinIndex).
class ISkinIndexOwner {
public:
    virtual void SetSkinIndex(int index) = 0;

protected:
    ~ISkinIndexOwner() {}
};

class CDlgChangeSkin : public CDialog {
public:
    // mainWindow: parent and owner of the window; owner: takes the choices (the main window).
    CDlgChangeSkin(CWnd* mainWindow, ISkinIndexOwner* owner);
    // Made with Create(IDD_CHANGE_SKIN, mainWindow) and placed by the main window.

    BOOL OnInitDialog() override;
    // Every command of the id range of the radios passes its offset to SetSkinIndex.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnActivate(UINT state, CWnd* other, BOOL minimized) override;
    void OnKillFocus(CWnd* next) override;
    void OnSetFocus(CWnd* previous) override;

private:
    ISkinIndexOwner* m_owner;
};
