// The drop-down software list under the main window's software button: a local page
// (webpage\softwarepage\software.html) that lists the installed programs of the software
// manager's catalogue; choosing one starts the software manager with that program's id.
#pragma once

#include <vector>

#include "SoftwareCatalogue.h"
#include "WebControl.h"
#include "fw/Dialog.h"
#include "fw/ScriptCaller.h"

class CDlgSoftwareList;

// The page of the list. Its script reaches it as window.external ("EntranceSoftware",
// "OpenSoftware"); it calls the page's "showEmpty" and "showSoftware".
class CSoftwareDHTMLDialog : public CWebControl {
public:
    explicit CSoftwareDHTMLDialog(CDlgSoftwareList* list);

    // Fills the page with the list's entries.
    void EntranceSoftware();
    void OpenSoftware(unsigned int id);
    CWebPage* GetScriptCaller() { return &m_script; }

    HRESULT OnGetHostInfo(DOCHOSTUIINFO* info) override;
    void OnNavigateComplete2(const char* url) override;
    void OnDocumentComplete(const char* url) override;

protected:
    void PostNcDestroy() override { delete this; }

private:
    CDlgSoftwareList* m_list;
    CWebPage m_script;
};

class CDlgSoftwareList : public CDialog {
public:
    explicit CDlgSoftwareList(CWnd* parent);

    // Reads the catalogue and fills the page: the number of entries, 0 when the file does not
    // exist (entries kept), -1 when it does not parse (entries kept).
    int LoadConfig();
    void OpenSoftware(int id);
    const std::vector<SoftwareEntry>& GetEntries() const { return m_entries; }
    CSoftwareDHTMLDialog* GetPage() const { return m_page; }

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void OnActivate(UINT state, CWnd* other, BOOL minimized) override;
    void OnKillFocus(CWnd* next) override;
    void OnSetFocus(CWnd* previous) override;
    void OnDestroy() override;

private:
    std::vector<SoftwareEntry> m_entries;
    CWnd* m_owner;
    CSoftwareDHTMLDialog* m_page;
};

// The main window's software button: makes the list once (modeless, child of the main window's
// desktop layer), reloads it and places it under the button.
void ShowSoftwareListUnder(CWnd* mainWindow, const RECT& button);
// Ends the list (the main window's WM_DESTROY).
void DestroySoftwareList();

// The tool object's upgrade task: slot 2 starts the software manager hidden for one program.
class IUpgradeTask {
public:
    virtual void Reserved0(int) = 0;
    virtual void Reserved1(int) = 0;
    virtual int StartUpgrade(int id, int, int) = 0;
    virtual int Reserved3(int, int) = 0;
    virtual void Reserved4(int, int) = 0;

protected:
    ~IUpgradeTask() {}
};

class CHallUpgradeTask : public IUpgradeTask {
public:
    void Reserved0(int) override {}
    void Reserved1(int) override {}
    int StartUpgrade(int id, int, int) override;
    int Reserved3(int, int) override { return 0; }
    void Reserved4(int, int) override {}
};
