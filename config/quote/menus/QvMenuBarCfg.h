// The quote window's main menu and title-bar buttons from config\MenuBar.xml (shipped and
// built-in layers only), built into popup menus once per run.
#pragma once

#include "corvane/IQvMenuBar.h"

class CConfigBase;
class TiXmlElement;
class TiXmlNode;

class CQvMenuBarCfg final : public IQvMenuBar {
public:
    CQvMenuBarCfg();
    // Destroys the menus and frees every record; the document is not saved by this object.
    ~CQvMenuBarCfg();
    CQvMenuBarCfg(const CQvMenuBarCfg&) = delete;
    CQvMenuBarCfg& operator=(const CQvMenuBarCfg&) = delete;

    BOOL IsLoaded() const { return m_loaded; }
    void Load(CConfigBase* config);

    BOOL Save() override;
    int GetMainMenu(CPtrArray* out) override;
    int GetMenuButtons(CPtrArray* out) override;
    CaptionButtonInfo* GetCloseButton() override { return &m_close; }
    CaptionButtonInfo* GetMaxButton() override { return &m_max; }
    CaptionButtonInfo* GetRestoreButton() override { return &m_restore; }
    CaptionButtonInfo* GetMinButton() override { return &m_min; }

private:
    TiXmlNode* FindShipped(const char* path);
    void FillMenu(HMENU menu, TiXmlNode* parent, CMenuTopButton* top);

    BOOL m_loaded;
    CConfigBase* m_config;
    CPtrArray m_topButtons;   // CMenuTopButton*, owned
    CPtrArray m_menuButtons;  // CMenuPopupInfo*, owned
    CaptionButtonInfo m_close;
    CaptionButtonInfo m_max;
    CaptionButtonInfo m_restore;
    CaptionButtonInfo m_min;
    int m_lastItemId;
};
