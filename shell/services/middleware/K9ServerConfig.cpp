// The socket header goes before any that brings in windows.h.
#include <winsock2.h>

#include "K9ServerConfig.h"

#include <cstdlib>
#include <cstring>

#include "LogClient.h"
#include "shell/SecrityConfigReader.h"

namespace {

// Value of the "index" attribute that marks the block holding the server entry.
const char kNetworkBlock[] = "KZPQ_NETWORK";
// Value of the "index" attribute of the params element inside that block.
const char kServerParams[] = "K9JR";

// lstrcpynA copies at most 63 characters plus the terminator, so a 70-character text keeps its
// first 63; NULL text becomes empty.
void CopyCut(char (&field)[64], const char* text) { lstrcpynA(field, text ? text : "", sizeof field); }

// Returns the first top-level block whose index matches; later matching blocks are ignored.
const TiXmlElement* FindNetworkBlock(const TiXmlDocument& document) {
    for (const TiXmlElement* block = document.FirstChildElement("block"); block;
         block = block->NextSiblingElement("block")) {
        const char* index = block->Attribute("index");
        if (index && strcmp(index, kNetworkBlock) == 0) return block;
    }
    return nullptr;
}

}  // namespace

void ResetServerConfig(K9_SERVER_CFG* entry) {
    // Zeroing leaves both texts empty and terminated and send_queue_size at 0.
    memset(entry, 0, sizeof *entry);
    CopyCut(entry->describe, "K9接入");
}

int ReadServerConfig(const char* path, K9_SERVER_CFG* entry) {
    static const char kLabel[] = "CBusinessProcessCenter::InitConfig";
    TSecrityConfigReader reader;
    // A file that fails to load leaves the entry untouched and logs nothing.
    if (!reader.LoadConfigFile(path)) return 0;
    const TiXmlElement* block = FindNetworkBlock(reader);
    if (!block) {
        LogLine(LOG_ERROR, __LINE__, kLabel, "加载XML[%s] 结点[%s]不存在!", path, kNetworkBlock);
        return 0;
    }
    // Every params element marked "K9JR" is applied in order, so with two of them the later one
    // wins, part by part.
    for (const TiXmlElement* params = block->FirstChildElement("params"); params;
         params = params->NextSiblingElement("params")) {
        const char* index = params->Attribute("index");
        if (!index || strcmp(index, kServerParams) != 0) continue;
        if (const char* describe = params->Attribute("describe")) CopyCut(entry->describe, describe);
        const TiXmlElement* servers = params->FirstChildElement("servers");
        if (servers && servers->GetText()) {
            CString resolved;
            // The resolved "address:port" text is stored when resolution succeeds; otherwise the
            // text from the file is stored as written.
            if (ResolveServerAddress(servers->GetText(), resolved) == 0)
                CopyCut(entry->servers, resolved);
            else
                CopyCut(entry->servers, servers->GetText());
        }
        const TiXmlElement* queueSize = params->FirstChildElement("send_queue_size");
        // atoi turns non-numeric text into 0.
        if (queueSize && queueSize->GetText()) entry->send_queue_size = atoi(queueSize->GetText());
    }
    LogLine(LOG_INFO, __LINE__, kLabel, "加载XML[%s]成功", path);
    // Returns 1 even when the block has no "K9JR" params and nothing changed.
    return 1;
}

int ResolveServerAddress(const char* text, CString& out) {
    CString whole(text);
    // Splits at the first colon: the host is what comes before it, and everything after is kept as
    // the port text without checks.
    int colon = whole.Find(':');
    // Without a port there is nothing to join the address to: the text goes on as written.
    if (colon < 0) return -1;
    CString host = whole.Left(colon);
    CString port = whole.Mid(colon + 1);

    WSADATA data;
    // Each call starts and cleans up the socket library itself, asking for version 1.1, so callers
    // need no setup of their own.
    if (WSAStartup(MAKEWORD(1, 1), &data) != 0) return -1;
    int result = 0;
    hostent* found = gethostbyname(host);
    if (!found || !found->h_addr_list || !found->h_addr_list[0]) {
        // The socket error is negated so failures are negative; an error code of 0 becomes -1 so a
        // failure never reads as success.
        result = -WSAGetLastError();
        if (result == 0) result = -1;
    } else {
        in_addr address;
        memcpy(&address, found->h_addr_list[0], sizeof address);
        // Only the first address is used. inet_ntoa's text is copied by Format before WSACleanup
        // runs.
        out.Format("%s:%s", inet_ntoa(address), port.GetString());
    }
    WSACleanup();
    return result;
}
