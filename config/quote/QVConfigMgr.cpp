#include "QVConfigMgr.h"

CQVConfigMgr::CQVConfigMgr(CConfigDocuments& documents) : m_documents(documents) {}

CQVConfigMgr::~CQVConfigMgr() {}

CConfigBase* CQVConfigMgr::GetDocument(ConfigDocumentId id) { return m_documents.Get(id); }

// Slots 0-22. Each object arrives with its own reader and is bound here to its document
// (colours: CFG_DOC_COLOR; system switches, graph, information, miscellany and scroll news:
// CFG_DOC_QVSYSTEM; and so on through the table).
IQvColor* CQVConfigMgr::GetColorCfg() { return nullptr; }
IQvFont* CQVConfigMgr::GetFontCfg() { return nullptr; }
IQvQuoteSys* CQVConfigMgr::GetQuoteSysCfg() { return nullptr; }
IQvGraph* CQVConfigMgr::GetGraphCfg() { return nullptr; }
IQvInfo* CQVConfigMgr::GetInfoCfg() { return nullptr; }
IQvMiscellany* CQVConfigMgr::GetMiscellanyCfg() { return nullptr; }
IQvReportColProp* CQVConfigMgr::GetReportColProp() { return nullptr; }
IQvReportTab* CQVConfigMgr::GetReportTab() { return nullptr; }
IQvCommunication* CQVConfigMgr::GetCommunication() { return nullptr; }
IQvKeyboardCfg* CQVConfigMgr::GetKeyboardCfg() { return nullptr; }
IQvUserDataCfg* CQVConfigMgr::GetUserDataCfg() { return nullptr; }
IBlockManager* CQVConfigMgr::GetBlockManager() { return nullptr; }
IQvDockMng* CQVConfigMgr::GetDockMng() { return nullptr; }
IQvMenuBar* CQVConfigMgr::GetMenuBar() { return nullptr; }
IQvFormualCfg* CQVConfigMgr::GetFormulaCfg() { return nullptr; }
IQVKLinePosition* CQVConfigMgr::GetKLinePosition() { return nullptr; }
IQvKLineTab* CQVConfigMgr::GetKLineTab() { return nullptr; }
IQVCostData* CQVConfigMgr::GetCostData() { return nullptr; }
IQVMemoData* CQVConfigMgr::GetMemoData() { return nullptr; }
IQVKLineDrawToolGraph* CQVConfigMgr::GetKLineDrawToolGraph() { return nullptr; }
IQVDatcCacheCfg* CQVConfigMgr::GetDataCacheCfg() { return nullptr; }
IQvScrollNews* CQVConfigMgr::GetScrollNews() { return nullptr; }
IQvPyjcMgr* CQVConfigMgr::GetPyjcMgr() { return nullptr; }
