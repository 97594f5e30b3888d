#include "ProxySettings.h"

#include <files/xml_read.h>
#include <tinyxml.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "UnsavedFiles.h"
#include "XmlElements.h"
#include "files/safe_save.h"
#include "shell/common/ProtectedText.h"

namespace {

// The record is written only on behalf of IOtherInterface::SetProxy.
const char kSetLabel[] = "CMIVToolInterfaceImpl::SetProxy";

template <size_t N>
void CopyField(char (&field)[N], const char* text) {
    memset(field, 0, N);
    if (text) strncpy(field, text, N - 1);
}

// A caller's field need not be terminated: never read past it.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

int NumberAttribute(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? atoi(value) : 0;
}
}  // namespace

void ResetProxyConfig(ProxyConfig* proxy) {
    memset(proxy, 0, sizeof(*proxy));
    proxy->type = 1;
}

int ReadProxyConfig(const char* path, ProxyConfig* out) {
    if (!out) return 0;
    ResetProxyConfig(out);
    TiXmlDocument document;
    if (!path || !files::LoadXmlFile(document, path)) return 0;
    const TiXmlElement* config = document.FirstChildElement("config");
    const TiXmlElement* server = config ? config->FirstChildElement("server") : nullptr;
    const TiXmlElement* proxy = server ? server->FirstChildElement("proxy") : nullptr;
    if (!proxy) return 0;

    out->enable = NumberAttribute(proxy, "enable");
    int type = NumberAttribute(proxy, "type");
    if (type >= 0 && type <= 3) out->type = type;
    out->use_channel = NumberAttribute(proxy, "use_channel");
    out->port = NumberAttribute(proxy, "port");
    CopyField(out->user_name, proxy->Attribute("user_name"));
    CopyField(out->ip, proxy->Attribute("ip"));
    // The whole stored value is unprotected first: cutting the protected text would spoil it.
    const char* stored = proxy->Attribute("user_pswd");
    if (stored) CopyField(out->user_pswd, UnprotectText(stored).GetString());
    return 1;
}

int WriteProxyConfig(const char* path, const ProxyConfig* in) {
    if (!in || !path) return 0;
    CString protectedPassword;
    if (!ProtectText(FieldText(in->user_pswd).c_str(), protectedPassword)) return 0;

    TiXmlDocument document;
    if (!LoadSettingsDocument(document, path, kSetLabel)) return 0;
    TiXmlElement* config = document.RootElement();
    if (!config) config = ChildOrNewElement(&document, "config", "配置文件");
    TiXmlElement* server = config ? ChildOrNewElement(config, "server", "服务器信息") : nullptr;
    if (!server) return 0;

    // SetAttribute changes an existing attribute in place and appends a new one, so a new
    // element gets its attributes in this order and an existing one keeps its own.
    TiXmlElement* proxy = server->FirstChildElement("proxy");
    TiXmlElement made("proxy");
    TiXmlElement* target = proxy ? proxy : &made;
    target->SetAttribute("enable", in->enable);
    target->SetAttribute("type", in->type);
    target->SetAttribute("use_channel", in->use_channel);
    target->SetAttribute("user_name", FieldText(in->user_name).c_str());
    target->SetAttribute("user_pswd", protectedPassword.GetString());
    target->SetAttribute("ip", FieldText(in->ip).c_str());
    target->SetAttribute("port", in->port);
    if (!proxy && !server->InsertEndChild(made)) return 0;
    if (files::SaveXmlSafely(document, path)) return 1;
    LogUnsavedFile(kSetLabel, path, GetLastError());
    return 0;
}
