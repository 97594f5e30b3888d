/*
 * Hands out the configuration objects the manager owns, each readied on its first request from the
 * document GetDocument takes from the shared table. Two helpers cover most getters: Bound binds a
 * member while it reports unbound, and Loaded loads it while it reports unloaded. The others
 * prepare their member by hand because it needs two documents, the folder as well, or only the
 * folder. Getters share files: QvSystem.xml backs six objects and TechKLine.xml four, so they see
 * one another's changes.
 */
#include "QVConfigMgr.h"

CQVConfigMgr::CQVConfigMgr(CConfigDocuments& documents)
    : m_documents(documents), m_columnProperty(*this), m_tabs(*this) {}

CQVConfigMgr::~CQVConfigMgr() {}

// Only a reference to the table is held, so every manager built over one table shares its
// documents.
CConfigBase* CQVConfigMgr::GetDocument(ConfigDocumentId id) { return m_documents.Get(id); }

namespace {

// Binding getters: a member is bound to its document once; one whose document could not be
// made is asked again on the next request.
template <typename Member>
Member& Bound(Member& member, CQVConfigMgr& manager, ConfigDocumentId id) {
    if (!member.IsBound()) member.Bind(manager.GetDocument(id));
    return member;
}

// The member loaded from its document on first use.
template <typename Member>
Member& Loaded(Member& member, CQVConfigMgr& manager, ConfigDocumentId id) {
    // Keyed on IsLoaded, not IsBound: the member's own Load decides when it is ready, and until
    // then each request loads it again.
    if (!member.IsLoaded()) member.Load(manager.GetDocument(id));
    return member;
}

}  // namespace

IQvColor* CQVConfigMgr::GetColorCfg() { return &Loaded(m_color, *this, CFG_DOC_COLOR); }

IQvFont* CQVConfigMgr::GetFontCfg() { return &Loaded(m_font, *this, CFG_DOC_FONT); }

IQvQuoteSys* CQVConfigMgr::GetQuoteSysCfg() { return &Bound(m_quoteSys, *this, CFG_DOC_QVSYSTEM); }
IQvGraph* CQVConfigMgr::GetGraphCfg() { return &Bound(m_graph, *this, CFG_DOC_QVSYSTEM); }
IQvInfo* CQVConfigMgr::GetInfoCfg() { return &Bound(m_info, *this, CFG_DOC_QVSYSTEM); }
IQvMiscellany* CQVConfigMgr::GetMiscellanyCfg() { return &Bound(m_miscellany, *this, CFG_DOC_QVSYSTEM); }

IQvReportColProp* CQVConfigMgr::GetReportColProp() {
    // Report columns first, display columns second; both are fetched and passed again on each
    // request until the member reports loaded.
    if (!m_columnProperty.IsLoaded())
        m_columnProperty.Load(GetDocument(CFG_DOC_REPORTCOLUMN), GetDocument(CFG_DOC_DISPCOLUMN));
    return &m_columnProperty;
}

IQvReportTab* CQVConfigMgr::GetReportTab() { return &Bound(m_tabs, *this, CFG_DOC_REPORTTAB); }

IQvCommunication* CQVConfigMgr::GetCommunication() {
    // Tested with IsLoaded but prepared with Bind, so the binding repeats on each request until
    // the member reports itself loaded.
    if (!m_communication.IsLoaded()) m_communication.Bind(GetDocument(CFG_DOC_SERVER));
    return &m_communication;
}

IQvKeyboardCfg* CQVConfigMgr::GetKeyboardCfg() { return &Bound(m_keyboard, *this, CFG_DOC_KEYBOARD); }
IQvUserDataCfg* CQVConfigMgr::GetUserDataCfg() { return &Bound(m_userData, *this, CFG_DOC_CODEMARK); }

IBlockManager* CQVConfigMgr::GetBlockManager() {
    // Bind must come first, since Load works from the document and folder it stores; Load returns
    // early while Block\block.def is missing, so each request until then binds and tries again.
    if (!m_blocks.IsLoaded()) {
        m_blocks.Bind(GetDocument(CFG_DOC_QVSYSTEM), m_documents.Folder());
        m_blocks.Load();
    }
    return &m_blocks;
}

IQvDockMng* CQVConfigMgr::GetDockMng() { return &Loaded(m_dock, *this, CFG_DOC_DOCKMANAGER); }

IQvMenuBar* CQVConfigMgr::GetMenuBar() { return &Loaded(m_menuBar, *this, CFG_DOC_MENUBAR); }

IQvFormualCfg* CQVConfigMgr::GetFormulaCfg() { return &Bound(m_formula, *this, CFG_DOC_FORMULA); }
IQVKLinePosition* CQVConfigMgr::GetKLinePosition() { return &Bound(m_linePosition, *this, CFG_DOC_KLINEPOSITION); }
IQvKLineTab* CQVConfigMgr::GetKLineTab() { return &Bound(m_klineTab, *this, CFG_DOC_TECHKLINE); }
IQVCostData* CQVConfigMgr::GetCostData() { return &Bound(m_costData, *this, CFG_DOC_TECHKLINE); }
IQVMemoData* CQVConfigMgr::GetMemoData() { return &Bound(m_memo, *this, CFG_DOC_TECHKLINE); }
IQVKLineDrawToolGraph* CQVConfigMgr::GetKLineDrawToolGraph() {
    return &Bound(m_drawTools, *this, CFG_DOC_TECHKLINE);
}
IQVDatcCacheCfg* CQVConfigMgr::GetDataCacheCfg() { return &Bound(m_dataCache, *this, CFG_DOC_DATACACHE); }

IQvScrollNews* CQVConfigMgr::GetScrollNews() {
    if (!m_scrollNews.IsLoaded()) m_scrollNews.Bind(GetDocument(CFG_DOC_QVSYSTEM), m_documents.Folder());
    return &m_scrollNews;
}

IQvPyjcMgr* CQVConfigMgr::GetPyjcMgr() {
    // Needs no document, only the folder the files are taken from.
    if (!m_pyjc.IsLoaded()) m_pyjc.Load(m_documents.Folder());
    return &m_pyjc;
}
