// CMIVGlobalConfig: the product-wide settings of config\global_config.xml (title, text
// replacements, toolbar, home page, uninstall registry key, splash wait).
#pragma once

#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

#include "shell/IMIVGlobalConfig.h"

class TiXmlElement;

class CMIVGlobalConfig : public IMIVGlobalConfigObject {
public:
    CMIVGlobalConfig();
    ~CMIVGlobalConfig() override;

    // FALSE when the file cannot be read or has no root element; missing elements and
    // attributes leave their settings as they were.
    BOOL Load() override;

    CString GetTitle() override { return m_title; }
    CString Replace(const char* text) override;
    int GetDefaultIndex() override { return m_toolbar ? m_toolbar->defaultIndex : 0; }
    CString GetToolbarType() override { return m_toolbar ? m_toolbar->toolbarType : CString(); }
    BOOL GetSplashWait() override { return m_splashWait; }
    CString GetRegeditKey() override { return m_regeditKey; }
    CString GetHomepage() override { return m_homepage; }

private:
    struct ToolbarRecord {
        CString toolbarType;
        int defaultIndex = 0;
    };

    void ReadApplication(const TiXmlElement* root);
    void ReadToolbar(const TiXmlElement* root);

    BOOL m_splashWait;
    CString m_title;
    CString m_homepage;
    CString m_regeditKey;
    std::vector<std::pair<CString, CString>> m_replaces;  // in file order
    std::unique_ptr<ToolbarRecord> m_toolbar;              // made by Load
};
