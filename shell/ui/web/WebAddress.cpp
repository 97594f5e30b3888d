/*
 * Parses and judges addresses for the shell's browsers. ParseWebAddress splits text into a
 * WebAddress with scheme and host lower-cased. The firm-host test, the bridge-origin test, the
 * loggable form and the system-browser hand-off all go through it, so text it refuses is never
 * trusted or opened. CWebTrust is a lazily filled singleton: each query first calls LoadOnce,
 * which reads config\WebPagecfg.xml unless LoadFirmPages already ran, and AddPage fills the host
 * and origin sets together. The opener used by OpenInSystemBrowser sits behind a mutex so another
 * thread can replace it.
 */
#include "WebAddress.h"

#include <windows.h>
#include <shellapi.h>

#include <cctype>
#include <mutex>

#include "HostBinding.h"
#include "LogClient.h"
#include "shell/SecrityConfigReader.h"
#include "shell/common/AppFolders.h"

namespace {

std::string Lower(std::string text) {
    // The cast through unsigned char keeps bytes above 0x7F out of the negative range that tolower
    // does not accept.
    for (char& ch : text) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
    return text;
}

// Bytes up to 0x20 cover space, tab, CR, LF and the other controls, and 0x7F is DEL; one such byte
// anywhere, query and fragment included, makes ParseWebAddress refuse the whole text.
bool HasUnsafeCharacter(const char* text) {
    for (const unsigned char* ch = reinterpret_cast<const unsigned char*>(text); *ch; ++ch) {
        if (*ch <= 0x20 || *ch == 0x7F || *ch == '"' || *ch == '<' || *ch == '>' || *ch == '\\' || *ch == '`')
            return true;
    }
    return false;
}

bool IsWebScheme(const WebAddress& address) { return address.scheme == "http" || address.scheme == "https"; }

// Every http(s) address in the element's text or attributes, and below it.
void CollectPages(const TiXmlElement* element, std::vector<WebAddress>& pages) {
    // Siblings are walked in the loop and children by recursion, so every element below the first
    // is visited; duplicates are kept here and the sets in AddPage absorb them.
    for (; element; element = element->NextSiblingElement()) {
        // One WebAddress serves the text and every attribute; ParseWebAddress resets it on each
        // call, so nothing carries over from an earlier parse.
        WebAddress address;
        if (element->GetText() && ParseWebAddress(element->GetText(), address) && IsWebScheme(address))
            pages.push_back(address);
        for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next()) {
            if (ParseWebAddress(attribute->Value(), address) && IsWebScheme(address)) pages.push_back(address);
        }
        CollectPages(element->FirstChildElement(), pages);
    }
}

// Scheme, host and port, the port written out when the address leaves it to the scheme.
std::string OriginOf(const WebAddress& address) {
    std::string port = address.port;
    if (port.empty()) port = address.scheme == "https" ? "443" : address.scheme == "http" ? "80" : "";
    return address.scheme + "://" + address.host + ":" + port;
}

// The text before the first of the characters of stops; all of it when none is there.
std::string CutAt(const std::string& text, const char* stops) { return text.substr(0, text.find_first_of(stops)); }

// "file:///C:/x/y.html", "file://C:\x" or a plain "C:\x\y.html" as a path, %XX decoded.
std::string LocalPathOf(const char* url) {
    std::string text = url ? url : "";
    if (Lower(text.substr(0, 7)) == "file://") {
        // Query and fragment are cut before decoding: a "#" of a folder name comes as %23.
        text = CutAt(text.substr(7), "?#");
        if (!text.empty() && text[0] == '/') text = text.substr(1);
        std::string decoded;
        for (size_t i = 0; i < text.size(); ++i) {
            // A "%" is decoded only when two hex digits follow it, so "%2" at the end or "%zz" is
            // copied as is; "My%20Pages" becomes "My Pages".
            if (text[i] == '%' && i + 2 < text.size() && isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                isxdigit(static_cast<unsigned char>(text[i + 2]))) {
                decoded += static_cast<char>(strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
                // Together with the loop's ++i this steps past all three characters of the escape.
                i += 2;
            } else {
                decoded += text[i];
            }
        }
        text = decoded;
    } else {
        // A plain path has no fragment: its "#" belongs to a name. No file name holds "?".
        text = CutAt(text, "?");
    }
    // Both forms end with backslashes, so "C:/x/y.html" becomes "C:\x\y.html", the form that the
    // prefix test in IsLocalPage compares.
    for (char& ch : text)
        if (ch == '/') ch = '\\';
    return text;
}

// SetSystemBrowserOpener writes g_opener under this lock, and OpenInSystemBrowser copies it under
// the same lock.
std::mutex g_openerLock;
std::function<void(const CString&)> g_opener;

}  // namespace

CString LocalPathOfUrl(const char* url) { return CString(LocalPathOf(url).c_str()); }

// Resets the output first, so on any false return the caller holds an empty WebAddress, not
// half-filled parts.
bool ParseWebAddress(const char* url, WebAddress& address) {
    address = WebAddress();
    if (!url || HasUnsafeCharacter(url)) return false;
    std::string text = url;
    size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string::npos || schemeEnd == 0) return false;
    std::string scheme = text.substr(0, schemeEnd);
    for (char ch : scheme)
        if (!isalnum(static_cast<unsigned char>(ch)) && ch != '+' && ch != '-' && ch != '.') return false;
    size_t authorityStart = schemeEnd + 3;
    size_t authorityEnd = text.find_first_of("/?#", authorityStart);
    if (authorityEnd == std::string::npos) authorityEnd = text.size();
    std::string authority = text.substr(authorityStart, authorityEnd - authorityStart);
    if (authority.empty() || authority.find('@') != std::string::npos) return false;
    std::string host = authority, port;
    size_t colon = authority.rfind(':');
    // The last ":" splits off a port unless a "]" is present, in which case a bracketed host such
    // as "[::1]:8080" stays whole as the host.
    if (colon != std::string::npos && authority.find(']') == std::string::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5) return false;
        for (char ch : port)
            if (!isdigit(static_cast<unsigned char>(ch))) return false;
    }
    if (host.empty()) return false;
    std::string rest = text.substr(authorityEnd);
    std::string fragment, query;
    // The fragment is split off before the query, so in "/p#a?b" the path is "/p", the fragment
    // "a?b" and the query empty.
    size_t hash = rest.find('#');
    if (hash != std::string::npos) {
        fragment = rest.substr(hash + 1);
        rest = rest.substr(0, hash);
    }
    size_t question = rest.find('?');
    if (question != std::string::npos) {
        query = rest.substr(question + 1);
        rest = rest.substr(0, question);
    }
    address.scheme = Lower(scheme);
    address.host = Lower(host);
    address.port = port;
    address.path = rest.empty() ? "/" : rest;
    address.query = query;
    address.fragment = fragment;
    return true;
}

CString LoggableUrl(const char* url) {
    WebAddress address;
    if (ParseWebAddress(url, address)) {
        std::string text = address.scheme + "://" + address.host + (address.port.empty() ? "" : ":" + address.port) +
                           address.path;
        return CString(text.c_str());
    }
    return CString(CutAt(url ? url : "", "?#").c_str());
}

CWebTrust& CWebTrust::GetInstance() {
    static CWebTrust trust;
    return trust;
}

// LoadFirmPages sets m_loaded before it reads, so a missing or broken configuration file is not
// read again and the sets stay empty.
void CWebTrust::LoadOnce() {
    if (!m_loaded) LoadFirmPages(GetAppFolder() + "config\\WebPagecfg.xml");
}

void CWebTrust::AddPage(const WebAddress& address) {
    m_hosts.insert(address.host);
    m_origins.insert(OriginOf(address));
}

bool CWebTrust::LoadFirmPages(const CString& configFile) {
    m_loaded = true;
    // The folder is only defaulted when none was set, so a folder given earlier through
    // SetLocalPageFolder keeps its value.
    if (m_localFolder.IsEmpty()) m_localFolder = GetAppFolder() + "webpage\\";
    // The sets are emptied before the read, so a file that fails to load leaves no firm pages at
    // all.
    m_hosts.clear();
    m_origins.clear();
    TSecrityConfigReader reader;
    if (!reader.LoadConfigFile(configFile)) return false;
    std::vector<WebAddress> pages;
    // Every http or https address in the file counts, whether in element text or in any attribute,
    // whatever the element is named.
    CollectPages(reader.FirstChildElement(), pages);
    for (const WebAddress& page : pages) AddPage(page);
    return true;
}

void CWebTrust::SetFirmPages(const std::vector<std::string>& pages) {
    // LoadOnce runs first so that a later lazy load cannot replace this list with the
    // configuration file's pages; entries that fail to parse or are not http or https are skipped.
    LoadOnce();
    m_hosts.clear();
    m_origins.clear();
    for (const std::string& page : pages) {
        WebAddress address;
        if (ParseWebAddress(page.c_str(), address) && IsWebScheme(address)) AddPage(address);
    }
}

void CWebTrust::SetLocalPageFolder(const CString& folder) {
    LoadOnce();
    m_localFolder = folder;
}

bool CWebTrust::IsFirmUrl(const char* url) {
    LoadOnce();
    WebAddress address;
    if (!ParseWebAddress(url, address) || !IsWebScheme(address)) return false;
    return m_hosts.count(address.host) != 0;
}

bool CWebTrust::IsLocalPage(const char* url) {
    LoadOnce();
    if (!url || !*url || m_localFolder.IsEmpty()) return false;
    std::string text = url;
    // Only a file address or a plain drive path names a local page.
    bool fileUrl = Lower(text.substr(0, 7)) == "file://";
    // A drive path is a letter, ":" and a slash of either kind, as in "C:\x"; "C:x" and
    // "\\server\x" are refused.
    bool drivePath = text.size() > 2 && isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':' &&
                     (text[2] == '\\' || text[2] == '/');
    if (!fileUrl && !drivePath) return false;
    std::string path = LocalPathOf(url);
    // The ".." test runs on the decoded path, so "%2e%2e" is caught as well, along with any name
    // that merely contains "..".
    if (path.find("..") != std::string::npos) return false;
    char full[MAX_PATH * 2];
    // GetFullPathNameA returns 0 on failure and the size it needs, including the terminator, when
    // the buffer is too small; both cases are refused.
    DWORD length = GetFullPathNameA(path.c_str(), sizeof(full), full, nullptr);
    if (length == 0 || length >= sizeof(full)) return false;
    CString folder = m_localFolder;
    // This is a case-insensitive prefix test, and the full path must also be longer than the
    // folder. With folder "C:\App\webpage\", "C:\App\webpage\a.html" passes, while the folder
    // itself and "C:\App\webpage2\a.html" do not.
    return _strnicmp(full, folder, folder.GetLength()) == 0 && strlen(full) > static_cast<size_t>(folder.GetLength());
}

bool CWebTrust::IsBridgeUrl(const char* url) {
    LoadOnce();
    // A local page gets the bridge before any origin check. Any other address must match a
    // configured page in scheme, host and port, with default ports filled in by OriginOf.
    if (IsLocalPage(url)) return true;
    WebAddress address;
    return ParseWebAddress(url, address) && IsWebScheme(address) && m_origins.count(OriginOf(address)) != 0;
}

void SetSystemBrowserOpener(std::function<void(const CString& url)> opener) {
    std::lock_guard<std::mutex> hold(g_openerLock);
    g_opener = std::move(opener);
}

bool OpenInSystemBrowser(const char* url) {
    WebAddress address;
    // Schemes such as file: or mailto: never reach the opener or ShellExecuteA; the refusal is
    // logged in its loggable form.
    if (!ParseWebAddress(url, address) || (address.scheme != "http" && address.scheme != "https")) {
        LogLine(LOG_ERROR, __LINE__, "OpenInSystemBrowser", "拒绝打开的地址：%s", LoggableUrl(url).GetString());
        return false;
    }
    // The address handed on is rebuilt from the parsed parts, so it is exactly what passed
    // ParseWebAddress, with scheme and host lower-cased.
    std::string text = address.scheme + "://" + address.host + (address.port.empty() ? "" : ":" + address.port) +
                       address.path + (address.query.empty() ? "" : "?" + address.query) +
                       (address.fragment.empty() ? "" : "#" + address.fragment);
    // The copy is called after the lock is released, so an opener that itself calls
    // SetSystemBrowserOpener does not block on this mutex.
    std::function<void(const CString&)> opener;
    {
        std::lock_guard<std::mutex> hold(g_openerLock);
        opener = g_opener;
    }
    CString checked(text.c_str());
    if (opener)
        opener(checked);
    else
        ::ShellExecuteA(nullptr, "open", checked, nullptr, nullptr, SW_SHOWNORMAL);
    // TRUE means the address passed the check and was handed on; it does not mean that a browser
    // started.
    return true;
}
