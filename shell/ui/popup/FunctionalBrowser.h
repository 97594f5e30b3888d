// CFunctionalBrowser: a browser whose page can ask the shell to restyle, resize or retitle its
// window ("MivCallbackFunction", an id and a JSON text in, a JSON text out) and open an address
// in the system browser ("callDating_FuncAdapter").
#pragma once

#include "WebControl.h"

class CFunctionalBrowser;

class IFunctionalBrowserOwner {
public:
    virtual void OnBrowserFunction(CString& result, int id, const char* json, CFunctionalBrowser* browser) = 0;

protected:
    ~IFunctionalBrowserOwner() {}
};

class CFunctionalBrowser : public CWebControl {
public:
    CFunctionalBrowser();
    void SetOwnerCallback(IFunctionalBrowserOwner* owner) { m_owner = owner; }

    // The page's call: ids above 1000 go to OnCustomFunction, the others to the built-in ones.
    CString MivCallbackFunction(int id, const char* json);
    // Opens extend[0].url of the text in the system browser; the id is not looked at.
    void FuncAdapter(unsigned int id, const char* json);

    virtual CString OnCustomFunction(int id, const char* json);
    // Each answers 0, or -1 for an empty text and -2 for one that does not parse.
    virtual int SetStyleFromJson(const char* json);
    virtual int SetSizeFromJson(const char* json);
    virtual int SetTitleFromJson(const char* json);

protected:
    // The window the page's size and title go to: the parent when there is one, else the browser.
    CWnd* TargetWindow();

private:
    IFunctionalBrowserOwner* m_owner;
};

// {"result":value} in the compact form, ending in a line feed.
CString ResultJson(int value);
