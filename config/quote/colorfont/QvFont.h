// The font table over config\ColorFont\QvFont.xml: each font created on first use and kept for
// the life of the module.
#pragma once

#include "corvane/IQvFont.h"
#include "fw/Collections.h"
#include "fw/Gdi.h"

class CConfigBase;

struct QvFontRecord {
    WORD id;
    CFont* font;  // owned
    CString name;
};

class CQvFont final : public IQvFont {
public:
    CQvFont();
    // Closes the document with a save; frees the fonts.
    ~CQvFont();
    CQvFont(const CQvFont&) = delete;
    CQvFont& operator=(const CQvFont&) = delete;

    BOOL IsLoaded() const { return m_loaded; }
    void Load(CConfigBase* config);

    BOOL Save() override;
    CFont* GetTipTitleFont() override;
    CFont* GetTipTextFont() override;
    CFont* GetFont2009() override;
    CFont* GetFont2009Twin() override;
    CFont* GetFont2008() override;
    CFont* GetFont2034() override;
    CFont* GetFont2005() override;
    CFont* GetFont2002() override;
    CFont* GetFont2003() override;
    CFont* GetFont2004() override;
    CFont* GetFont2006() override;
    CFont* GetFont2007() override;
    CFont* GetFont2020() override;
    CFont* GetFont2024() override;
    CFont* GetFont2021() override;
    CFont* GetFont2022() override;
    CFont* GetFont2023() override;
    CFont* GetFont2030() override;
    CFont* GetFont2035() override;
    CFont* GetFont2036() override;
    CFont* GetFont2010() override;
    CFont* GetFont2037() override;
    BOOL SetFont2034(CFont* font) override;

private:
    QvFontRecord* Record(WORD id);
    CFont* FontOf(WORD id);
    // The 10-point fallbacks, made on first need rather than while the module loads.
    void MakeDefaultFonts();

    CConfigBase* m_config;
    CMapWordToPtr m_cache;  // id -> QvFontRecord*, owned
    BOOL m_loaded;
    CFont m_defaultFont;
    CFont m_spareFont;
};
