// The server list of "/config/update_server.xml" and the proxy of "/config/ServerUser.xml", both
// read from the host program's folder.
#include <stdlib.h>

#include <files/xml_read.h>
#include <tinyxml.h>

#include "files/safe_save.h"
#include "shell/common/ProtectedText.h"
#include "update/UpdateObj.h"

namespace {

// Paths start at the host program's folder, for example GetCurrentDir() +
// "/config/ServerUser.xml", not at the process's current folder.
CString ConfigFile(const char* name) { return CUpdateHelper::GetCurrentDir() + "/config/" + name; }

// A missing attribute reads as 0, as does text that atoi cannot parse.
int IntAttribute(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? atoi(value) : 0;
}

const char* TextAttribute(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? value : "";
}

}  // namespace

// The list is cleared first, so an unreadable or rootless file leaves it empty; every child
// element of the root becomes a server, whatever its tag.
void CUpdateObj::LoadServerConfig() {
    m_servers.clear();
    TiXmlDocument document;
    if (!files::LoadXmlFile(document, ConfigFile("update_server.xml"))) return;
    const TiXmlElement* root = document.RootElement();
    if (!root) return;
    for (const TiXmlElement* entry = root->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        UP_SERVER_CFG server;
        server.address = TextAttribute(entry, "address");
        server.port = IntAttribute(entry, "port");
        m_servers.push_back(server);
    }
}

int CUpdateObj::SaveServerConfig(std::vector<UP_SERVER_CFG> servers) {
    TiXmlDocument document;
    TiXmlElement* root = new TiXmlElement("root");
    document.LinkEndChild(root);
    for (const UP_SERVER_CFG& server : servers) {
        TiXmlElement* entry = new TiXmlElement("server");
        entry->SetAttribute("type", "http");
        entry->SetAttribute("address", server.address.GetString());
        entry->SetAttribute("port", server.port);
        root->LinkEndChild(entry);
    }
    // Returns 1 when the safe save succeeded, else 0; each entry is written with a fixed type of
    // http.
    return files::SaveXmlSafely(document, ConfigFile("update_server.xml")) ? 1 : 0;
}

// Returns 1 when the two lists differ as sets of address and port, and 0 when they match or the
// new list is empty; for example old {a:80} against new {a:80, b:80} leaves b unmarked and gives
// 1.
int CUpdateObj::IsServerListUpdated(std::vector<UP_SERVER_CFG> oldList, std::vector<UP_SERVER_CFG> newList) {
    if (newList.empty()) return 0;
    std::vector<bool> newMarked(newList.size(), false);
    bool oldUnmarked = false;
    for (const UP_SERVER_CFG& old : oldList) {
        bool found = false;
        for (size_t at = 0; at < newList.size(); ++at) {
            if (newList[at].address.Compare(old.address) == 0 && newList[at].port == old.port) {
                newMarked[at] = true;
                found = true;
                break;
            }
        }
        if (!found) oldUnmarked = true;
    }
    if (oldUnmarked) return 1;
    for (bool marked : newMarked)
        if (!marked) return 1;
    return 0;
}

void CUpdateObj::LoadProxyInfo() {
    // The program's own folder: the current folder is wherever the host happened to start.
    TiXmlDocument document;
    if (!files::LoadXmlFile(document, ConfigFile("ServerUser.xml"))) return;
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* proxy = root ? root->FirstChildElement("Proxy") : nullptr;
    // When the proxy is absent or disabled, m_proxy keeps whatever it held before.
    if (!proxy || IntAttribute(proxy, "enable") == 0) return;
    const TiXmlElement* address = proxy->FirstChildElement("addr");
    if (!address) return;   // enabled without an address: nothing to use
    int type = IntAttribute(address, "type");
    // Type 0 becomes kind 1 and type 2 becomes kind 3, which the connection maps to SOCKS4 and
    // SOCKS5; any other type becomes kind 0, HTTP.
    m_proxy.kind = type == 0 ? 1 : type == 2 ? 3 : 0;
    m_proxy.address = TextAttribute(address, "IP");
    m_proxy.port = IntAttribute(address, "port");
    m_proxy.user = TextAttribute(address, "username");
    // The configuration core keeps the password protected at rest.
    m_proxy.password = UnprotectText(TextAttribute(address, "userpwd"));
    // This address clears the proxy: an empty address makes the connection use no proxy at all.
    if (m_proxy.address == "0.0.0.0") {
        m_proxy.kind = 0;
        m_proxy.address.Empty();
        m_proxy.port = 80;
        m_proxy.user.Empty();
        m_proxy.password.Empty();
    }
}
