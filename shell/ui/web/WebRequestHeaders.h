// CWebRequestHeaders: what every navigation of the shell's browsers carries besides the address:
// the extra header text, which always ends with the SESSION_ID line of this run of the program,
// and cookies written into the system's cookie store for the address just before it is opened.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "fw/String.h"

class CWebRequestHeaders {
public:
    // The process's instance, made on the first call.
    static CWebRequestHeaders& GetInstance();

    // makeGuid: how the run's identifier is made (CoCreateGuid for the process's instance).
    explicit CWebRequestHeaders(std::function<HRESULT(GUID*)> makeGuid);
    CWebRequestHeaders(const CWebRequestHeaders&) = delete;
    CWebRequestHeaders& operator=(const CWebRequestHeaders&) = delete;

    // Writes every stored cookie for url into the system's store, in name order; answers 0.
    int ApplyCookies(const char* url);
    // The complete extra header text.
    CString GetHeaderText();
    // value NULL removes the header. -1 for an absent or empty name, else 0.
    int SetHeader(const char* name, const char* value);
    int SetCookie(const char* name, const char* value);

    // Where cookies go; the system's store unless a test sets another.
    typedef std::function<void(const char* url, const char* name, const char* value)> CookieWriter;
    void SetCookieWriter(CookieWriter writer);

private:
    void AppendIdLine();
    void Rebuild();

    std::function<HRESULT(GUID*)> m_makeGuid;
    std::string m_headerText;
    std::string m_idLine;
    std::map<std::string, std::string> m_headers;
    std::map<std::string, std::string> m_cookies;
    std::mutex m_lock;
    CookieWriter m_cookieWriter;
};
