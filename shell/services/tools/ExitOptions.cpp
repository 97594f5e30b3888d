#include "ExitOptions.h"

#include <tinyxml.h>

#include <cstdlib>

#include "LogClient.h"
#include "UnsavedFiles.h"
#include "XmlElements.h"
#include "files/safe_save.h"

namespace {

const char kErrorFormat[] = "处理退出配置出现错误。Error Code[%d]";

}  // namespace

CExitOptions::CExitOptions(const CString& path) : m_path(path) {}

CExitOptions::~CExitOptions() = default;

// NULL while the file is there but cannot be read, or is damaged and cannot be kept aside: nothing
// may be saved over it, and the next get or set tries again, so a file held only for a moment is
// read once it is free. A missing file, or a damaged one once kept aside, gives a new, empty
// document.
TiXmlDocument* CExitOptions::Document(const char* label) {
    if (m_document) return m_document.get();
    std::unique_ptr<TiXmlDocument> document(new TiXmlDocument);
    if (!LoadSettingsDocument(*document, m_path.GetString(), label)) return nullptr;
    m_document = std::move(document);
    return m_document.get();
}

int CExitOptions::Read(const char* attribute, int defaultValue, const char* label) {
    int error = 0;
    const TiXmlElement* cfg = nullptr;
    TiXmlDocument* document = Document(label);
    if (!document) {
        error = -1;
    } else if (TiXmlElement* config = document->FirstChildElement("config"); !config) {
        error = -2;
    } else if (TiXmlElement* close = config->FirstChildElement("closecfg"); !close) {
        error = -3;
    } else if (TiXmlNode* node = close->FirstChild("cfg"); !node) {
        error = -4;
    } else if (!(cfg = node->ToElement())) {
        error = -5;
    }
    if (error) {
        LogLine(LOG_ERROR, __LINE__, label, kErrorFormat, error);
        return defaultValue;
    }
    const char* value = cfg->Attribute(attribute);
    return value ? atoi(value) : defaultValue;
}

void CExitOptions::Write(const char* attribute, int value, const char* label) {
    int error = 0;
    TiXmlElement* cfg = nullptr;
    TiXmlDocument* document = Document(label);
    TiXmlElement* config = document ? ChildOrNewElement(document, "config", "其他配置文件") : nullptr;
    TiXmlElement* close = config ? ChildOrNewElement(config, "closecfg", "关闭窗口配置文件") : nullptr;
    TiXmlNode* node = close ? close->FirstChild("cfg") : nullptr;
    if (close && !node) node = close->InsertEndChild(TiXmlElement("cfg"));
    if (!document)
        error = -1;
    else if (!node)
        error = -2;
    else if (!(cfg = node->ToElement()))
        error = -3;
    if (error) {
        LogLine(LOG_ERROR, __LINE__, label, kErrorFormat, error);
        return;
    }
    cfg->SetAttribute(attribute, value);
    // The option stays set for this run; the next set writes it along with its own.
    if (!files::SaveXmlSafely(*document, m_path.GetString())) {
        const unsigned long error = GetLastError();
        LogLine(LOG_ERROR, __LINE__, label, "处理退出配置出现未知错误。文件[%s]保存失败，错误码[%lu]，%s。",
                m_path.GetString(), error, UnsavedFileState(error));
    }
}
