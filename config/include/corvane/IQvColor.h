// The quote side's colour table ("Corvane.QuoteConfig", IQVInterfaceMng::GetColorCfg): the colour
// of each display element by a fixed slot, or of any colour id. Callers use the slots by
// position, so their order is fixed; the object belongs to the module.
#pragma once

#include <windows.h>

#include "corvane/ICfgBase.h"

// One colour as the files describe it. name is cut to 20 bytes and not terminated when it fills
// them all: read it with that bound.
struct QvColorRecord {
    WORD id;
    char name[20];
    COLORREF color;
    int penStyle;  // 0 solid, 1 dash, 2 dot, -1 no line
    int penWidth;
};

// Getters answer their own default (noted as R,G,B) when no layer holds the id.
class IQvColor : public INotify, public ICfgBase {
public:
    // 0 Save (ICfgBase): writes the user layer when modified; FALSE when it could not be written.
    // 1: any id; white when the id is nowhere.
    virtual COLORREF GetColor(WORD id) = 0;
    virtual COLORREF GetColor3() = 0;             // 2: 0,0,0
    virtual COLORREF GetColor4() = 0;             // 3: 68,226,220
    virtual COLORREF GetColor5() = 0;             // 4: 249,219,9
    virtual COLORREF GetColor6() = 0;             // 5: 41,222,214
    virtual COLORREF GetUpColor() = 0;            // 6: id 7, 229,13,34
    virtual COLORREF GetDownColor() = 0;          // 7: id 8, 77,220,35
    virtual COLORREF GetFlatColor() = 0;          // 8: id 9, 178,178,178
    virtual COLORREF GetColor11() = 0;            // 9: 239,213,27
    virtual COLORREF GetColor12() = 0;            // 10: 239,213,27
    virtual COLORREF GetColor13() = 0;            // 11: 239,213,27
    virtual COLORREF GetColor16() = 0;            // 12: 188,188,188
    virtual COLORREF GetColor17() = 0;            // 13: 188,188,188
    virtual COLORREF GetColor14() = 0;            // 14: 68,226,220
    virtual COLORREF GetColor15() = 0;            // 15: 68,226,220
    virtual COLORREF GetColor1003() = 0;          // 16: 239,213,27
    virtual COLORREF GetColor1009() = 0;          // 17: 0,0,0
    virtual COLORREF GetColor1010() = 0;          // 18: 85,85,85
    virtual COLORREF GetTipTitleBkColor() = 0;    // 19: id 415, 50,51,58
    virtual COLORREF GetTipTextColor() = 0;       // 20: id 416, 255,255,255
    virtual COLORREF GetColor418() = 0;           // 21: 98,98,98
    virtual COLORREF GetTipBkColor() = 0;         // 22: id 417, 255,255,255
    virtual COLORREF GetColor36() = 0;            // 23: 55,50,45
    virtual COLORREF GetColor37() = 0;            // 24: 100,90,80
    virtual COLORREF GetColor38() = 0;            // 25: 30,30,50
    virtual COLORREF GetColor20() = 0;            // 26: 255,255,18
    virtual COLORREF GetColor19() = 0;            // 27: 0,0,128
    virtual COLORREF GetColor21() = 0;            // 28: 0,0,81
    virtual COLORREF GetColor30() = 0;            // 29: 28,28,28
    virtual COLORREF GetColor27() = 0;            // 30: 178,178,178
    virtual COLORREF GetColor35() = 0;            // 31: 0,0,0
    virtual COLORREF GetColor26() = 0;            // 32: 200,80,200
    virtual COLORREF GetColor28() = 0;            // 33: 0,0,0
    virtual COLORREF GetColor29() = 0;            // 34: 80,200,200
    // 35, 36: the whole record (pen included); NULL when the id is nowhere. Owned by the table.
    virtual QvColorRecord* GetColorRecord31() = 0;
    virtual QvColorRecord* GetColorRecord34() = 0;
    virtual COLORREF GetColor39() = 0;            // 37: 28,28,28
    virtual COLORREF GetColor604() = 0;           // 38: 249,219,9
    virtual COLORREF GetColor603() = 0;           // 39: 68,226,220
    virtual COLORREF GetColor606() = 0;           // 40: 178,178,178
    virtual COLORREF GetColor605() = 0;           // 41: 178,178,178
    virtual COLORREF GetColor608() = 0;           // 42: 155,0,0
    virtual COLORREF GetColor607() = 0;           // 43: 155,0,0
    virtual COLORREF GetColor613() = 0;           // 44: 192,192,192
    virtual COLORREF GetColor614() = 0;           // 45: 48,48,48
    virtual COLORREF GetColor615() = 0;           // 46: 0,0,0
    virtual COLORREF GetColor616() = 0;           // 47: 0,0,0
    virtual COLORREF GetColor617() = 0;           // 48: 0,0,0
    virtual COLORREF GetColor803() = 0;           // 49: 0,0,0
    virtual COLORREF GetColor804() = 0;           // 50: 248,218,96
    virtual COLORREF GetColor1011() = 0;          // 51: 0,0,0
    virtual COLORREF GetColor1012() = 0;          // 52: 0,0,0
    virtual COLORREF GetColor1013() = 0;          // 53: 48,48,48
    virtual COLORREF GetColor1014() = 0;          // 54: 192,192,192
    virtual COLORREF GetColor1015() = 0;          // 55: 192,0,0
    virtual COLORREF GetColor1016() = 0;          // 56: 54,55,55
    virtual COLORREF GetColor1017() = 0;          // 57: 30,36,37
    // 58: indicator line n is id 1202 + n; white when absent.
    virtual COLORREF GetIndicatorLineColor(int n) = 0;
    // 59, 60: change the colour and copy its element into the user layer; FALSE when the id is
    // nowhere. Written to the file by Save or at unload.
    virtual BOOL SetColor1009(COLORREF color) = 0;
    virtual BOOL SetColor1010(COLORREF color) = 0;

protected:
    ~IQvColor() {}
};
