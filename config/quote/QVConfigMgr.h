// The quote-side configuration service: one object per kind of setting, each bound on first
// request to the layered documents it reads from the module's document table.
#pragma once

#include "ConfigDocuments.h"
#include "corvane/IQVInterfaceMng.h"

class CConfigBase;

class CQVConfigMgr : public IQVInterfaceMng {
public:
    explicit CQVConfigMgr(CConfigDocuments& documents);
    ~CQVConfigMgr();
    CQVConfigMgr(const CQVConfigMgr&) = delete;
    CQVConfigMgr& operator=(const CQVConfigMgr&) = delete;

    // A getter answers NULL while its object is not part of the module; callers skip the
    // setting as they do for any missing object.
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
};
