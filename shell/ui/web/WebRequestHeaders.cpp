/*
 * Keeps two name-to-value maps, headers and cookies, behind one mutex in a single process-wide
 * object. A header change rebuilds the header text as one "name:value\n" line per header in name
 * order, followed by the run's SESSION_ID line, which is made once from a GUID and reused. Cookie
 * changes only touch the map until ApplyCookies replays every stored cookie through the cookie
 * writer, by default wininet's InternetSetCookieA loaded on first use.
 */
#include "WebRequestHeaders.h"

#include <cstdio>
#include <memory>

#include "shell/common/SystemLibrary.h"

namespace {

// Applies the three-way rule of a header or cookie map: replace a different value, remove an
// entry without value, add a new one. TRUE when the map changed.
bool Update(std::map<std::string, std::string>& entries, const char* name, const char* value) {
    // Example: with {a:1}, ("a","2") gives {a:2} and true; ("a","2") again gives false; ("a",NULL)
    // erases the entry and gives true; ("b",NULL) gives false because there is nothing to remove.
    auto found = entries.find(name);
    if (found != entries.end()) {
        if (!value) {
            entries.erase(found);
            return true;
        }
        if (found->second == value) return false;
        found->second = value;
        return true;
    }
    if (!value) return false;
    entries[name] = value;
    return true;
}

// wininet is loaded with the first cookie rather than linked: its start-up (cache set-up,
// registry reads) would otherwise delay every start of the shell before its main window.
void SetSystemCookie(const char* url, const char* name, const char* value) {
    typedef BOOL(WINAPI * SetCookieProc)(const char*, const char*, const char*);
    static const SetCookieProc setCookie =
        BindProc<SetCookieProc>(LoadSystemLibrary("wininet.dll"), "InternetSetCookieA");  // made once, thread-safe
    // If wininet or its export cannot be loaded, the pointer stays null and every cookie is
    // dropped without an error.
    if (setCookie) setCookie(url, name, value);
}

}  // namespace

CWebRequestHeaders& CWebRequestHeaders::GetInstance() {
    static std::mutex creation;
    static std::unique_ptr<CWebRequestHeaders> instance;
    std::lock_guard<std::mutex> hold(creation);
    // The mutex makes the first-call check and the creation one step when threads race. The
    // instance lives until static destruction.
    if (!instance) instance.reset(new CWebRequestHeaders([](GUID* guid) { return CoCreateGuid(guid); }));
    return *instance;
}

CWebRequestHeaders::CWebRequestHeaders(std::function<HRESULT(GUID*)> makeGuid)
    : m_makeGuid(std::move(makeGuid)),
      m_cookieWriter(SetSystemCookie) {
    AppendIdLine();
}

void CWebRequestHeaders::AppendIdLine() {
    if (m_idLine.empty()) {
        GUID guid;
        // Without a generator, or when it fails, m_idLine stays empty and nothing is appended;
        // each later Rebuild tries again.
        if (!m_makeGuid || FAILED(m_makeGuid(&guid))) return;
        char line[512];
        snprintf(line, sizeof(line), "SESSION_ID:%08lX-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X\n",
                 static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                 guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
        m_idLine = line;
    }
    m_headerText += m_idLine;
}

void CWebRequestHeaders::Rebuild() {
    m_headerText.clear();
    // Example: headers {A:1, B:2} give "A:1\nB:2\n" followed by the SESSION_ID line.
    for (const auto& header : m_headers) m_headerText += header.first + ":" + header.second + "\n";
    AppendIdLine();
}

int CWebRequestHeaders::ApplyCookies(const char* url) {
    std::lock_guard<std::mutex> hold(m_lock);
    // The writer runs while m_lock is held, so it must not call back into this object.
    for (const auto& cookie : m_cookies) m_cookieWriter(url, cookie.first.c_str(), cookie.second.c_str());
    return 0;
}

CString CWebRequestHeaders::GetHeaderText() {
    std::lock_guard<std::mutex> hold(m_lock);
    return CString(m_headerText.c_str());
}

int CWebRequestHeaders::SetHeader(const char* name, const char* value) {
    if (!name || !*name) return -1;
    std::lock_guard<std::mutex> hold(m_lock);
    // The text is rebuilt only when the map really changed.
    if (Update(m_headers, name, value)) Rebuild();
    return 0;
}

int CWebRequestHeaders::SetCookie(const char* name, const char* value) {
    if (!name || !*name) return -1;
    std::lock_guard<std::mutex> hold(m_lock);
    Update(m_cookies, name, value);
    return 0;
}

void CWebRequestHeaders::SetCookieWriter(CookieWriter writer) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_cookieWriter = std::move(writer);
}
