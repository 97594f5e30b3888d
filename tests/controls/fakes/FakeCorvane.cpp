// A quote configuration that the controls tests put in the test host's folder as Corvane.dll:
// "QuoteConfig" answers a manager whose colour table gives the colours the test set. Tests
// switch the whole object off to see callers skip colouring, and read how often it was asked.
#include <windows.h>

#include <cstring>

#include "corvane/IQVInterfaceMng.h"
#include "corvane/IQvColor.h"

namespace {

COLORREF g_up = RGB(229, 13, 34);
COLORREF g_down = RGB(77, 220, 35);
COLORREF g_flat = RGB(178, 178, 178);
BOOL g_available = TRUE;
LONG g_asks = 0;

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
    COLORREF GetTipTitleBkColor() override { return 0; }
    COLORREF GetTipTextColor() override { return 0; }
    COLORREF GetColor418() override { return 0; }
    COLORREF GetTipBkColor() override { return 0; }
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

class FakeManager : public IQVInterfaceMng {
public:
    IQvColor* GetColorCfg() override { return &m_colours; }
    IQvFont* GetFontCfg() override { return nullptr; }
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
};

FakeManager g_manager;

}  // namespace

extern "C" {

int __stdcall InitEntity() { return 1; }

void __stdcall UninitEntity() {}

void* __stdcall GetServiceObject(const char* objectName, const char* param) {
    (void)param;
    if (!objectName || _stricmp(objectName, "QuoteConfig") != 0) return nullptr;
    InterlockedIncrement(&g_asks);
    return g_available ? static_cast<IQVInterfaceMng*>(&g_manager) : nullptr;
}

void __stdcall FakeCorvaneSetColours(COLORREF up, COLORREF down, COLORREF flat) {
    g_up = up;
    g_down = down;
    g_flat = flat;
}

void __stdcall FakeCorvaneSetAvailable(BOOL available) { g_available = available; }

LONG __stdcall FakeCorvaneAsks() { return g_asks; }

}  // extern "C"
