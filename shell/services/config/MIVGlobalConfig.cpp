/*
 * Loads config\global_config.xml through the secured reader and keeps the product settings it
 * finds; Load reads the application title and its replacement pairs, the toolbar record and three
 * single attributes, and Replace later applies the stored pairs to any text.
 */
#include "MIVGlobalConfig.h"

#include <cstdlib>

#include "shell/MIVConfigObjects.h"
#include "shell/SecrityConfigReader.h"
#include "shell/common/AppFolders.h"

namespace {

// The attribute's text into target; nothing when the element or the attribute is missing.
void TakeAttribute(const TiXmlElement* element, const char* name, CString& target) {
    if (!element) return;
    if (const char* value = element->Attribute(name)) target = value;
}

}  // namespace

CMIVGlobalConfig::CMIVGlobalConfig() : m_splashWait(FALSE) {}

CMIVGlobalConfig::~CMIVGlobalConfig() {}

BOOL CMIVGlobalConfig::Load() {
    CString path;
    path.Format("%sconfig\\global_config.xml", GetAppFolder().GetString());
    TSecrityConfigReader document;
    // Returns before ReadToolbar runs, so after a failed first Load the toolbar getters answer 0
    // and an empty type.
    if (!document.LoadConfigFile(path)) return FALSE;
    const TiXmlElement* root = document.RootElement();
    if (!root) return FALSE;

    ReadApplication(root);
    ReadToolbar(root);
    TakeAttribute(root->FirstChildElement("homepage"), "key", m_homepage);
    TakeAttribute(root->FirstChildElement("regeditkey"), "key", m_regeditKey);
    if (const TiXmlElement* splash = root->FirstChildElement("splash_config")) {
        // atoi makes "0" or a non-numeric value FALSE and any other number TRUE, e.g. "2" waits.
        if (const char* wait = splash->Attribute("wait")) m_splashWait = std::atoi(wait) != 0;
    }
    return TRUE;
}

void CMIVGlobalConfig::ReadApplication(const TiXmlElement* root) {
    const TiXmlElement* application = root->FirstChildElement("application");
    if (!application) return;
    const char* title = application->Attribute("title");
    // Without a title no replacement pairs are read either.
    if (!title) return;
    m_title = title;
    // The first "replace" and every element after it that carries both attributes.
    for (const TiXmlElement* item = application->FirstChildElement("replace"); item; item = item->NextSiblingElement()) {
        const char* key = item->Attribute("key");
        const char* value = item->Attribute("value");
        if (key && value) m_replaces.emplace_back(CString(key), CString(value));
    }
}

void CMIVGlobalConfig::ReadToolbar(const TiXmlElement* root) {
    // A fresh record at each Load: toolbar values missing from the file return to 0 and empty,
    // while the other settings keep their earlier values.
    m_toolbar.reset(new ToolbarRecord);
    const TiXmlElement* toolbar = root->FirstChildElement("toolbar");
    if (!toolbar) return;
    TakeAttribute(toolbar->FirstChildElement("toolbartype"), "key", m_toolbar->toolbarType);
    if (const TiXmlElement* index = toolbar->FirstChildElement("defaultindex")) {
        if (const char* key = index->Attribute("key")) m_toolbar->defaultIndex = std::atoi(key);
    }
}

CString CMIVGlobalConfig::Replace(const char* text) {
    CString result(text);
    // Pairs run in file order over the running result, so A->B then B->C turns A into C.
    for (const auto& pair : m_replaces) result.Replace(pair.first, pair.second);
    return result;
}

IMIVGlobalConfigObject* CreateMIVGlobalConfig() { return new CMIVGlobalConfig; }
