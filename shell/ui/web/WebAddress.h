// Addresses as the shell's browsers judge them: which are the firm's (they get the run's header
// and cookies), which pages may reach the shell through window.external, what a log may show
// of an address, and how an address is handed to the system browser.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fw/String.h"

struct WebAddress {
    std::string scheme;   // lower case
    std::string host;     // lower case
    std::string port;     // as written, empty when not given
    std::string path;     // from the first "/" on ("/" when none)
    std::string query;    // without "?"
    std::string fragment; // without "#"
};

// Splits an http(s) or other "scheme://host" address. FALSE for text that is not such an
// address: no scheme, an empty host, user information ("@") in front of the host, or blanks,
// control characters, quotes, angle brackets or backslashes anywhere.
bool ParseWebAddress(const char* url, WebAddress& address);

// Scheme, host and path only: what a log line may carry of an address. Text that does not parse
// as an address is cut at the first "?" or "#".
CString LoggableUrl(const char* url);
// A file address ("file:///C:/x/y.html", "file://C:\x") or a plain path as a path: %XX decoded,
// forward slashes turned back, query and fragment cut off.
CString LocalPathOfUrl(const char* url);

// The firm's pages: the addresses named in config\WebPagecfg.xml (read once from the program
// folder). Their hosts get the run's header and cookies; their origins (scheme, host and port, as
// the firm configured them, http or https) and the program's own webpage\ folder get the bridge.
class CWebTrust {
public:
    static CWebTrust& GetInstance();

    // Replaces the firm's pages with those of a configuration file, or with a list of addresses,
    // and sets the folder of the local pages (tests; the first use reads the program's own).
    bool LoadFirmPages(const CString& configFile);
    void SetFirmPages(const std::vector<std::string>& pages);
    void SetLocalPageFolder(const CString& folder);

    // An http or https address on one of the firm's hosts.
    bool IsFirmUrl(const char* url);
    // A page that may use the shell's script bridge (and may be given login records): one whose
    // scheme, host and port are those of a page the firm lists, or a file inside the program's
    // webpage\ folder. Other hosts, and the firm's hosts under another scheme or port, are not.
    bool IsBridgeUrl(const char* url);
    bool IsLocalPage(const char* url);

private:
    CWebTrust() = default;
    void LoadOnce();
    void AddPage(const WebAddress& address);

    bool m_loaded = false;
    std::set<std::string> m_hosts;
    std::set<std::string> m_origins;
    CString m_localFolder;
};

// Opens an http or https address with the shell's "open" verb, re-assembled from its parts;
// anything else is refused (FALSE) and nothing is started.
bool OpenInSystemBrowser(const char* url);
// Where OpenInSystemBrowser hands the checked address (tests); empty: the shell's "open" verb.
void SetSystemBrowserOpener(std::function<void(const CString& url)> opener);
