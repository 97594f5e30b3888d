// The quote-side configuration service: one object per kind of setting, each bound on first
// request to the layered documents it reads from the module's document table.
#pragma once

#include "ConfigDocuments.h"
#include "blocks/BlockManager.h"
#include "colorfont/QvColor.h"
#include "colorfont/QvFont.h"
#include "comm/QvCommunication.h"
#include "corvane/IQVInterfaceMng.h"
#include "kline/QvKLineTab.h"
#include "kline/QvKLineUserData.h"
#include "menus/QvKeyboardCfg.h"
#include "menus/QvMenuBarCfg.h"
#include "pyjc/QvPyjcMgr.h"
#include "report/QvColumnProperty.h"
#include "report/QvTabCfg.h"
#include "system/QvScrollNews.h"
#include "system/QvSystemSettings.h"
#include "user/QvDockMngCfg.h"
#include "user/QvFormualCfg.h"
#include "user/QvUserDataCfg.h"

class CConfigBase;

class CQVConfigMgr : public IQVInterfaceMng {
public:
    explicit CQVConfigMgr(CConfigDocuments& documents);
    // The objects go in reverse order of construction, each closing its document as it must;
    // the documents themselves outlive the manager.
    ~CQVConfigMgr();
    CQVConfigMgr(const CQVConfigMgr&) = delete;
    CQVConfigMgr& operator=(const CQVConfigMgr&) = delete;

    // Never NULL: an object whose files are missing answers its defaults.
    IQvColor* GetColorCfg() override;
    IQvFont* GetFontCfg() override;
    IQvQuoteSys* GetQuoteSysCfg() override;
    IQvGraph* GetGraphCfg() override;
    IQvInfo* GetInfoCfg() override;
    IQvMiscellany* GetMiscellanyCfg() override;
    IQvReportColProp* GetReportColProp() override;
    IQvReportTab* GetReportTab() override;
    IQvCommunication* GetCommunication() override;
    IQvKeyboardCfg* GetKeyboardCfg() override;
    IQvUserDataCfg* GetUserDataCfg() override;
    IBlockManager* GetBlockManager() override;
    IQvDockMng* GetDockMng() override;
    IQvMenuBar* GetMenuBar() override;
    IQvFormualCfg* GetFormulaCfg() override;
    IQVKLinePosition* GetKLinePosition() override;
    IQvKLineTab* GetKLineTab() override;
    IQVCostData* GetCostData() override;
    IQVMemoData* GetMemoData() override;
    IQVKLineDrawToolGraph* GetKLineDrawToolGraph() override;
    IQVDatcCacheCfg* GetDataCacheCfg() override;
    IQvScrollNews* GetScrollNews() override;
    IQvPyjcMgr* GetPyjcMgr() override;

    // The document of a table entry, created and loaded on first use (what the objects bind to).
    CConfigBase* GetDocument(ConfigDocumentId id);

private:
    CConfigDocuments& m_documents;
    // Members in construction order; destroyed bottom-up.
    CQvColor m_color;
    CQvFont m_font;
    CQvScrollNews m_scrollNews;
    CQvColumnProperty m_columnProperty;
    CQvTabCfg m_tabs;
    CQvCommunication m_communication;
    CQvMiscellany m_miscellany;
    CQvQuoteSys m_quoteSys;
    CQvGraphCfg m_graph;
    CQvUserDataCfg m_userData;
    CQvKeyboardCfg m_keyboard;
    CQvInfo m_info;
    CQvKLineTab m_klineTab;
    CQvFormualCfg m_formula;
    CQVLinePositionCtrl m_linePosition;
    CIQVKLineDrawToolGraphCtrl m_drawTools;
    CQVMemoData m_memo;
    CQVCostDataCtrl m_costData;
    CQVDockMngCfg m_dock;
    CQvMenuBarCfg m_menuBar;
    CQVDataCacheCfg m_dataCache;
    CBlockManager m_blocks;
    CQvPyjcMgr m_pyjc;
};
