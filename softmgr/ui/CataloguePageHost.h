// CDHTMLDialogDlg: the host of one of the manager's local pages (the catalogue or the settings), a
// child browser whose page script reaches the program's methods as window.external, and whose
// script functions the program calls.
#pragma once

#include <windows.h>

#include <ocidl.h>

#include <memory>
#include <string>

#include "CataloguePage.h"
#include "fw/HtmlView.h"

class CDHTMLDialogDlg : public CHtmlView, public ICataloguePage {
public:
    // mode: as the window that holds it gives it (both hosts pass 0).
    explicit CDHTMLDialogDlg(int mode = 0);
    ~CDHTMLDialogDlg() override;

    // The child window in parent at rect; the methods reach parent's window.
    BOOL CreateHost(CWnd* parent, const RECT& rect);
    // Navigates to a page of the manager's own "Templates\" folder.
    void ShowTemplate(const char* page);

    // ICataloguePage
    bool IsLoaded() const override { return m_loaded; }
    void SetLoaded() override { m_loaded = true; }
    bool HasScript() override;
    HRESULT GetFunctionId(const std::wstring& name, DISPID* id) override;
    HRESULT CallFunction(DISPID id, const std::vector<std::wstring>& arguments, std::wstring* result) override;

    HRESULT OnGetExternal(LPDISPATCH* external) override;
    HRESULT OnGetHostInfo(DOCHOSTUIINFO* info) override;
    // Listens to the clicks of each completed document.
    void OnDocumentComplete(const char* url) override;
    void OnDestroy() override;

    // The page's event map: a click on the element with that id (or inside it). True when the map
    // names the element.
    bool OnElementClick(const std::string& elementId);
    // Enter and Escape in the page close nothing.
    void OnOK() {}
    void OnCancel() {}

private:
    // The loaded document's script object with a reference, or null.
    IDispatch* Script();

    void DisconnectClicks();

    bool m_loaded = false;
    int m_mode;
    class CClickSink* m_clicks = nullptr;
    IConnectionPoint* m_clickPoint = nullptr;
    DWORD m_clickCookie = 0;
    std::unique_ptr<CCataloguePageMethods> m_methods;
};

// Whether the address names a page inside the folder (both with "\" separators, the folder with a
// trailing one): the page script of any other page gets no external object.
bool IsOwnLocalPage(const std::string& url, const std::string& folder);
