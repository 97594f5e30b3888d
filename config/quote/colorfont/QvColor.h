// The colour table over config\ColorFont\QvColor.xml: each id looked up once through the layers
// and then served from the cache.
#pragma once

#include "corvane/IQvColor.h"
#include "fw/Collections.h"

class CConfigBase;

class CQvColor final : public IQvColor {
public:
    CQvColor();
    // Closes the document with a save and frees the cached records.
    ~CQvColor();
    CQvColor(const CQvColor&) = delete;
    CQvColor& operator=(const CQvColor&) = delete;

    BOOL IsLoaded() const { return m_loaded; }
    // Binds the document (NULL: stays unloaded) and points each layer at its colour list.
    void Load(CConfigBase* config);

    BOOL Save() override;
    COLORREF GetColor(WORD id) override;
    COLORREF GetColor3() override;
    COLORREF GetColor4() override;
    COLORREF GetColor5() override;
    COLORREF GetColor6() override;
    COLORREF GetUpColor() override;
    COLORREF GetDownColor() override;
    COLORREF GetFlatColor() override;
    COLORREF GetColor11() override;
    COLORREF GetColor12() override;
    COLORREF GetColor13() override;
    COLORREF GetColor16() override;
    COLORREF GetColor17() override;
    COLORREF GetColor14() override;
    COLORREF GetColor15() override;
    COLORREF GetColor1003() override;
    COLORREF GetColor1009() override;
    COLORREF GetColor1010() override;
    COLORREF GetTipTitleBkColor() override;
    COLORREF GetTipTextColor() override;
    COLORREF GetColor418() override;
    COLORREF GetTipBkColor() override;
    COLORREF GetColor36() override;
    COLORREF GetColor37() override;
    COLORREF GetColor38() override;
    COLORREF GetColor20() override;
    COLORREF GetColor19() override;
    COLORREF GetColor21() override;
    COLORREF GetColor30() override;
    COLORREF GetColor27() override;
    COLORREF GetColor35() override;
    COLORREF GetColor26() override;
    COLORREF GetColor28() override;
    COLORREF GetColor29() override;
    QvColorRecord* GetColorRecord31() override;
    QvColorRecord* GetColorRecord34() override;
    COLORREF GetColor39() override;
    COLORREF GetColor604() override;
    COLORREF GetColor603() override;
    COLORREF GetColor606() override;
    COLORREF GetColor605() override;
    COLORREF GetColor608() override;
    COLORREF GetColor607() override;
    COLORREF GetColor613() override;
    COLORREF GetColor614() override;
    COLORREF GetColor615() override;
    COLORREF GetColor616() override;
    COLORREF GetColor617() override;
    COLORREF GetColor803() override;
    COLORREF GetColor804() override;
    COLORREF GetColor1011() override;
    COLORREF GetColor1012() override;
    COLORREF GetColor1013() override;
    COLORREF GetColor1014() override;
    COLORREF GetColor1015() override;
    COLORREF GetColor1016() override;
    COLORREF GetColor1017() override;
    COLORREF GetIndicatorLineColor(int n) override;
    BOOL SetColor1009(COLORREF color) override;
    BOOL SetColor1010(COLORREF color) override;

private:
    // The cached record of id, read from the layers on the first call; NULL when no layer has it.
    QvColorRecord* Record(WORD id);
    COLORREF ColorOf(WORD id, COLORREF fallback);
    // The colour of a fixed getter's id, through the slot's pointer into the cache.
    COLORREF SlotColor(int slot, WORD id, COLORREF fallback);
    BOOL ChangeColor(WORD id, COLORREF color);

    CConfigBase* m_config;
    CMapWordToPtr m_cache;  // id -> QvColorRecord*, owned
    QvColorRecord* m_bySlot[61];  // the records of the fixed getters' ids, once found
    BOOL m_loaded;
};

// The colour of a "RGB(r, g, b)" text, each component modulo 256; FALSE (color untouched) when
// the text lacks the parentheses or three components.
BOOL ParseColorValue(const char* text, COLORREF* color);
