// The catalogue's local pages as the program sees them: the script functions it calls in a loaded
// page, the texts it hands them, and the methods page script calls on the program.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class CSoftwareEntry;

// A page host: the loaded document's script, reached by function name.
class ICataloguePage {
public:
    virtual ~ICataloguePage() = default;
    // Set once the page has announced itself (HtmlInit or ShowSoftList); never cleared.
    virtual bool IsLoaded() const = 0;
    virtual void SetLoaded() = 0;
    // False when the loaded document has no script object.
    virtual bool HasScript() = 0;
    // The dispatch id of a script function: an HRESULT.
    virtual HRESULT GetFunctionId(const std::wstring& name, DISPID* id) = 0;
    // Calls the function as a method with the texts as string arguments, first first: an HRESULT;
    // the function's result as text in *result.
    virtual HRESULT CallFunction(DISPID id, const std::vector<std::wstring>& arguments, std::wstring* result) = 0;
};

enum class PageForm { List, Progress, Detail };

// The argument texts of a form for the entry (the state is computed now and stored).
std::vector<std::string> BuildPageArgs(CSoftwareEntry& entry, PageForm form);
// "大 小：..." and the like, as the page shows them.
std::string SizeText(int64_t bytes);
// A speed padded with blanks and cut to 12 characters; forDownloading: at most 1024 is "1K/S".
std::string SpeedText(int bytesPerSecond, bool forDownloading);
// The caption and upgrade note as page text: server text escaped, line breaks kept.
std::string DescriptionText(const std::string& caption, const std::string& note);
// Calls a page function (nothing once the manager is closing or for names of 4 characters or
// fewer): 1 when it ran, else 0; failures are logged.
int CallPageScript(ICataloguePage* page, const char* name, const std::vector<std::string>& arguments,
                   std::string* result = nullptr);

// The methods page script calls on the program (dispatch ids 1 to 9), for the host of either page;
// parent is the window of the dialog that holds the host.
class CCataloguePageMethods {
public:
    CCataloguePageMethods(ICataloguePage* page, HWND parent) : m_page(page), m_parent(parent) {}
    void ShowSoftList();
    void SetDownTask(long softId, long operation);
    void HtmlInit();
    void ShowParent(long show);
    void GetCurrentDirection();
    void SetCurrentDirection();
    void BtnOk(const char* folder);
    void BtnCancel();
    void ShowWindowAndLocateSoft(long softId);

private:
    ICataloguePage* m_page;
    HWND m_parent;
};
