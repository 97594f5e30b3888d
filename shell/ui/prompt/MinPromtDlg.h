// CMinPromtDlg: the exit prompt of the main window's close button. It asks whether closing
// should hide the program to the tray or end it, and whether to ask again; each answer is
// written at once to the exit options of "IOTHERINTERFACE".
#pragma once

#include "PromptResources.h"
#include "fw/Dialog.h"

class CMinPromtDlg : public CDialog {
public:
    explicit CMinPromtDlg(CWnd* parent = nullptr);

    // Skins the dialog and checks the controls from the stored exit options.
    BOOL OnInitDialog() override;
    // Writes "ask again" (the opposite of the tick) and closes with IDOK.
    void OnOK() override;
    // The two radios write the exit type as they are clicked.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
