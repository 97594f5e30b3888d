// The settings module's object "SettingDlg.SettingDlgObj" as the main window calls it: only its
// first operation is used. It comes from another module, so the interface must keep external
// linkage: in an unnamed namespace the compiler may take it that nothing implements it and drop
// the call.
#pragma once

class ISettingDlgObj {
public:
    // Shows the settings on the given page.
    virtual void ShowSettingDlg(int page) = 0;

protected:
    ~ISettingDlgObj() {}
};
