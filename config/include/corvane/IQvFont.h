// The quote side's font table ("Corvane.QuoteConfig", IQVInterfaceMng::GetFontCfg): the font of
// each display element by a fixed slot. Callers use the slots by position, so their order is
// fixed. Fonts are created on first use and belong to the module; a slot never answers NULL.
#pragma once

#include <windows.h>

#include "corvane/ICfgBase.h"

class CFont;

// A font id that no layer holds gives the 10-point default font.
class IQvFont : public INotify, public ICfgBase {
public:
    // 0 Save (ICfgBase): writes the user layer when modified; FALSE when it could not be written.
    virtual CFont* GetTipTitleFont() = 0;  // 1: font 2018
    virtual CFont* GetTipTextFont() = 0;   // 2: font 2019
    virtual CFont* GetFont2009() = 0;      // 3
    virtual CFont* GetFont2009Twin() = 0;  // 4: the same font as slot 3
    virtual CFont* GetFont2008() = 0;      // 5
    virtual CFont* GetFont2034() = 0;      // 6: the ticker text
    virtual CFont* GetFont2005() = 0;      // 7
    virtual CFont* GetFont2002() = 0;      // 8
    virtual CFont* GetFont2003() = 0;      // 9
    virtual CFont* GetFont2004() = 0;      // 10
    virtual CFont* GetFont2006() = 0;      // 11
    virtual CFont* GetFont2007() = 0;      // 12
    virtual CFont* GetFont2020() = 0;      // 13
    virtual CFont* GetFont2024() = 0;      // 14
    virtual CFont* GetFont2021() = 0;      // 15
    virtual CFont* GetFont2022() = 0;      // 16
    virtual CFont* GetFont2023() = 0;      // 17
    virtual CFont* GetFont2030() = 0;      // 18
    virtual CFont* GetFont2035() = 0;      // 19
    virtual CFont* GetFont2036() = 0;      // 20
    virtual CFont* GetFont2010() = 0;      // 21
    virtual CFont* GetFont2037() = 0;      // 22
    // 23: font 2034 takes a copy of font (the CFont handed out earlier stays the same object)
    // and is written to the user layer. FALSE for NULL or a font without a handle.
    virtual BOOL SetFont2034(CFont* font) = 0;

protected:
    ~IQvFont() {}
};
