// The quote-side configuration service ("Corvane.QuoteConfig"): hands out the configuration
// objects by slot. Callers use the slots by position, so their order is fixed.
#pragma once

class IQvColor;
class IQvFont;
class IQvQuoteSys;
class IQvGraph;
class IQvInfo;
class IQvMiscellany;
class IQvReportColProp;
class IQvReportTab;
class IQvCommunication;
class IQvKeyboardCfg;
class IQvUserDataCfg;
class IBlockManager;
class IQvDockMng;
class IQvMenuBar;
class IQvFormualCfg;
class IQVKLinePosition;
class IQvKLineTab;
class IQVCostData;
class IQVMemoData;
class IQVKLineDrawToolGraph;
class IQVDatcCacheCfg;
class IQvScrollNews;
class IQvPyjcMgr;

// The objects are owned by the module: callers never free them.
class IQVInterfaceMng {
public:
    virtual IQvColor* GetColorCfg() = 0;
    virtual IQvFont* GetFontCfg() = 0;
    virtual IQvQuoteSys* GetQuoteSysCfg() = 0;
    virtual IQvGraph* GetGraphCfg() = 0;
    virtual IQvInfo* GetInfoCfg() = 0;
    virtual IQvMiscellany* GetMiscellanyCfg() = 0;
    virtual IQvReportColProp* GetReportColProp() = 0;
    virtual IQvReportTab* GetReportTab() = 0;
    virtual IQvCommunication* GetCommunication() = 0;
    virtual IQvKeyboardCfg* GetKeyboardCfg() = 0;
    virtual IQvUserDataCfg* GetUserDataCfg() = 0;
    virtual IBlockManager* GetBlockManager() = 0;
    virtual IQvDockMng* GetDockMng() = 0;
    virtual IQvMenuBar* GetMenuBar() = 0;
    virtual IQvFormualCfg* GetFormulaCfg() = 0;
    virtual IQVKLinePosition* GetKLinePosition() = 0;
    virtual IQvKLineTab* GetKLineTab() = 0;
    virtual IQVCostData* GetCostData() = 0;
    virtual IQVMemoData* GetMemoData() = 0;
    virtual IQVKLineDrawToolGraph* GetKLineDrawToolGraph() = 0;
    virtual IQVDatcCacheCfg* GetDataCacheCfg() = 0;
    virtual IQvScrollNews* GetScrollNews() = 0;
    virtual IQvPyjcMgr* GetPyjcMgr() = 0;

protected:
    ~IQVInterfaceMng() {}
};
