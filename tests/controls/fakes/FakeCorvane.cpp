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
    COLORREF GetColor(WORD) override { return RGB(255, 255, 255); }
    COLORREF GetColor3() override { return 0; }
    COLORREF GetColor4() override { return 0; }
    COLORREF GetColor5() override { return 0; }
    COLORREF GetColor6() override { return 0; }
    COLORREF GetUpColor() override { return g_up; }
    COLORREF GetDownColor() override { return g_down; }
    COLORREF GetFlatColor() override { return g_flat; }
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
