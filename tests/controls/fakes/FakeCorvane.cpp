// A quote configuration that the controls tests put in the test host's folder as Corvane.dll:
// "QuoteConfig" answers a manager whose colour table gives the colours the test set. Tests
// switch the whole object off to see callers skip colouring, and read how often it was asked.
#include <windows.h>

#include <cstring>

#include "corvane/IQVInterfaceMng.h"
#include "corvane/IQvColor.h"
#include "corvane/IQvFont.h"
#include "fw/GdiObject.h"

namespace {

// Colours handed out by the colour table; the exported setters change them and every getter reads
// them on each call.
COLORREF g_up = RGB(229, 13, 34);
COLORREF g_down = RGB(77, 220, 35);
COLORREF g_flat = RGB(178, 178, 178);
COLORREF g_tipTitleBack = RGB(50, 51, 58);
COLORREF g_tipText = RGB(255, 255, 255);
COLORREF g_tipBack = RGB(255, 255, 254);
// When FALSE, GetServiceObject still counts the request but answers null.
BOOL g_available = TRUE;
// When FALSE, the manager reports no font object.
BOOL g_fonts = TRUE;
// Number of "QuoteConfig" requests since load, raised with InterlockedIncrement so concurrent
// callers each count.
LONG g_asks = 0;

// Only the up, down and flat colours and the three tip colours come from the globals; every other
// colour getter gives 0, the record getters null and both setters FALSE.
class FakeColours : public IQvColor {
public:
    BOOL Save() override { return TRUE; }
    COLORREF GetColor(WORD) override { return 0; }
    COLORREF GetColor3() override { return 0; }
    COLORREF GetColor4() override { return 0; }
    COLORREF GetColor5() override { return 0; }
    COLORREF GetColor6() override { return 0; }
    COLORREF GetUpColor() override { return g_up; }
    COLORREF GetDownColor() override { return g_down; }
    COLORREF GetFlatColor() override { return g_flat; }
    COLORREF GetColor11() override { return 0; }
    COLORREF GetColor12() override { return 0; }
    COLORREF GetColor13() override { return 0; }
    COLORREF GetColor16() override { return 0; }
    COLORREF GetColor17() override { return 0; }
    COLORREF GetColor14() override { return 0; }
    COLORREF GetColor15() override { return 0; }
    COLORREF GetColor1003() override { return 0; }
    COLORREF GetColor1009() override { return 0; }
    COLORREF GetColor1010() override { return 0; }
    COLORREF GetTipTitleBkColor() override { return g_tipTitleBack; }
    COLORREF GetTipTextColor() override { return g_tipText; }
    COLORREF GetColor418() override { return 0; }
    COLORREF GetTipBkColor() override { return g_tipBack; }
    COLORREF GetColor36() override { return 0; }
    COLORREF GetColor37() override { return 0; }
    COLORREF GetColor38() override { return 0; }
    COLORREF GetColor20() override { return 0; }
    COLORREF GetColor19() override { return 0; }
    COLORREF GetColor21() override { return 0; }
    COLORREF GetColor30() override { return 0; }
    COLORREF GetColor27() override { return 0; }
    COLORREF GetColor35() override { return 0; }
    COLORREF GetColor26() override { return 0; }
    COLORREF GetColor28() override { return 0; }
    COLORREF GetColor29() override { return 0; }
    QvColorRecord* GetColorRecord31() override { return nullptr; }
    QvColorRecord* GetColorRecord34() override { return nullptr; }
    COLORREF GetColor39() override { return 0; }
    COLORREF GetColor604() override { return 0; }
    COLORREF GetColor603() override { return 0; }
    COLORREF GetColor606() override { return 0; }
    COLORREF GetColor605() override { return 0; }
    COLORREF GetColor608() override { return 0; }
    COLORREF GetColor607() override { return 0; }
    COLORREF GetColor613() override { return 0; }
    COLORREF GetColor614() override { return 0; }
    COLORREF GetColor615() override { return 0; }
    COLORREF GetColor616() override { return 0; }
    COLORREF GetColor617() override { return 0; }
    COLORREF GetColor803() override { return 0; }
    COLORREF GetColor804() override { return 0; }
    COLORREF GetColor1011() override { return 0; }
    COLORREF GetColor1012() override { return 0; }
    COLORREF GetColor1013() override { return 0; }
    COLORREF GetColor1014() override { return 0; }
    COLORREF GetColor1015() override { return 0; }
    COLORREF GetColor1016() override { return 0; }
    COLORREF GetColor1017() override { return 0; }
    COLORREF GetIndicatorLineColor(int) override { return 0; }
    BOOL SetColor1009(COLORREF) override { return FALSE; }
    BOOL SetColor1010(COLORREF) override { return FALSE; }
};

// Tip title and text fonts of their own sizes; every other slot answers the text font.
class FakeFonts : public IQvFont {
public:
    // Built once, when the global manager is constructed; negative heights ask for a character
    // height of 16 and 12 logical units.
    FakeFonts() {
        m_title.CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "SimSun");
        m_text.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "SimSun");
    }
    BOOL Save() override { return TRUE; }
    CFont* GetTipTitleFont() override { return &m_title; }
    CFont* GetTipTextFont() override { return &m_text; }
    CFont* GetFont2009() override { return &m_text; }
    CFont* GetFont2009Twin() override { return &m_text; }
    CFont* GetFont2008() override { return &m_text; }
    CFont* GetFont2034() override { return &m_text; }
    CFont* GetFont2005() override { return &m_text; }
    CFont* GetFont2002() override { return &m_text; }
    CFont* GetFont2003() override { return &m_text; }
    CFont* GetFont2004() override { return &m_text; }
    CFont* GetFont2006() override { return &m_text; }
    CFont* GetFont2007() override { return &m_text; }
    CFont* GetFont2020() override { return &m_text; }
    CFont* GetFont2024() override { return &m_text; }
    CFont* GetFont2021() override { return &m_text; }
    CFont* GetFont2022() override { return &m_text; }
    CFont* GetFont2023() override { return &m_text; }
    CFont* GetFont2030() override { return &m_text; }
    CFont* GetFont2035() override { return &m_text; }
    CFont* GetFont2036() override { return &m_text; }
    CFont* GetFont2010() override { return &m_text; }
    CFont* GetFont2037() override { return &m_text; }
    // Refuses, so the text font stays in every slot.
    BOOL SetFont2034(CFont*) override { return FALSE; }

private:
    CFont m_title;
    CFont m_text;
};

// Only the colour and font objects exist; every other configuration getter answers null.
class FakeManager : public IQVInterfaceMng {
public:
    IQvColor* GetColorCfg() override { return &m_colours; }
    // Reads g_fonts on each call, so switching fonts off takes effect at once.
    IQvFont* GetFontCfg() override { return g_fonts ? &m_fonts : nullptr; }
    IQvQuoteSys* GetQuoteSysCfg() override { return nullptr; }
    IQvGraph* GetGraphCfg() override { return nullptr; }
    IQvInfo* GetInfoCfg() override { return nullptr; }
    IQvMiscellany* GetMiscellanyCfg() override { return nullptr; }
    IQvReportColProp* GetReportColProp() override { return nullptr; }
    IQvReportTab* GetReportTab() override { return nullptr; }
    IQvCommunication* GetCommunication() override { return nullptr; }
    IQvKeyboardCfg* GetKeyboardCfg() override { return nullptr; }
    IQvUserDataCfg* GetUserDataCfg() override { return nullptr; }
    IBlockManager* GetBlockManager() override { return nullptr; }
    IQvDockMng* GetDockMng() override { return nullptr; }
    IQvMenuBar* GetMenuBar() override { return nullptr; }
    IQvFormualCfg* GetFormulaCfg() override { return nullptr; }
    IQVKLinePosition* GetKLinePosition() override { return nullptr; }
    IQvKLineTab* GetKLineTab() override { return nullptr; }
    IQVCostData* GetCostData() override { return nullptr; }
    IQVMemoData* GetMemoData() override { return nullptr; }
    IQVKLineDrawToolGraph* GetKLineDrawToolGraph() override { return nullptr; }
    IQVDatcCacheCfg* GetDataCacheCfg() override { return nullptr; }
    IQvScrollNews* GetScrollNews() override { return nullptr; }
    IQvPyjcMgr* GetPyjcMgr() override { return nullptr; }

private:
    FakeColours m_colours;
    FakeFonts m_fonts;
};

// The one manager for the life of the module; GetServiceObject hands out its address, so callers
// must not free it.
FakeManager g_manager;

}  // namespace

extern "C" {

// Always reports success; UninitEntity has nothing to release.
int __stdcall InitEntity() { return 1; }

void __stdcall UninitEntity() {}

// Names are compared case-insensitively; a null or other name gives null and is not counted, and
// param is ignored.
void* __stdcall GetServiceObject(const char* objectName, const char* param) {
    (void)param;
    if (!objectName || _stricmp(objectName, "QuoteConfig") != 0) return nullptr;
    InterlockedIncrement(&g_asks);
    // Converted to the interface pointer before becoming void*, so a caller casting back to
    // IQVInterfaceMng* gets the right address.
    return g_available ? static_cast<IQVInterfaceMng*>(&g_manager) : nullptr;
}

// Takes effect on the next getter call, since the getters read these globals directly.
void __stdcall FakeCorvaneSetColours(COLORREF up, COLORREF down, COLORREF flat) {
    g_up = up;
    g_down = down;
    g_flat = flat;
}

void __stdcall FakeCorvaneSetAvailable(BOOL available) { g_available = available; }

void __stdcall FakeCorvaneSetTipColours(COLORREF titleBack, COLORREF text, COLORREF back) {
    g_tipTitleBack = titleBack;
    g_tipText = text;
    g_tipBack = back;
}

// FALSE: the manager has no font object.
void __stdcall FakeCorvaneSetFonts(BOOL fonts) { g_fonts = fonts; }

// Never reset, so callers compare counts before and after the code they test.
LONG __stdcall FakeCorvaneAsks() { return g_asks; }

}  // extern "C"
