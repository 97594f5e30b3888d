/*
 * Builds GDI fonts from the layered font document, one heap record per element, each owning its
 * CFont and cached until destruction. Every getter goes through FontOf. Record reads the element
 * and creates the font on the first request, and a missing element or a failed creation falls back
 * to the shared default font. SetFont2034 rebuilds one record's font in place and writes its
 * attributes back.
 */
#include "QvFont.h"

#include <cstdlib>

#include "ConfigBase.h"
#include "ElementText.h"
#include "IdTable.h"
#include "LogClient.h"
#include "shell/common/Fonts.h"

namespace {

const int kDefaultFontHeight = 12;

// Any text other than the two names, an empty one included, gives 0.
int WeightCode(const char* text) {
    if (_stricmp(text, "FONT_BOLD") == 0) return 2;
    if (_stricmp(text, "FONT_NORMAL") == 0) return 1;
    return 0;
}

void FreeRecord(QvFontRecord* record) {
    if (!record) return;
    delete record->font;
    delete record;
}

}  // namespace

CQvFont::CQvFont() : m_config(nullptr), m_loaded(FALSE) { m_cache.InitHashTable(10); }

CQvFont::~CQvFont() {
    if (m_config) m_config->Close(TRUE);
    FreeCachedRecords<QvFontRecord>(m_cache, FreeRecord);
}

// A font is created only when it has no handle, so the first fonts are kept and repeated calls
// cost little.
void CQvFont::MakeDefaultFonts() {
    if (!m_defaultFont.GetSafeHandle()) m_defaultFont.CreatePointFont(100, "宋体");
    if (!m_spareFont.GetSafeHandle()) m_spareFont.CreatePointFont(100, "宋体");
}

// The defaults are made before the NULL check, so FontOf has a fallback even when no document is
// bound.
void CQvFont::Load(CConfigBase* config) {
    MakeDefaultFonts();
    if (!config) return;
    m_config = config;
    BindTableLayers(config, "ClassicalFont");
    m_loaded = TRUE;
}

BOOL CQvFont::Save() {
    return m_config ? m_config->Save("") : TRUE;
}

QvFontRecord* CQvFont::Record(WORD id) {
    void* cached = nullptr;
    if (m_cache.Lookup(id, cached)) return static_cast<QvFontRecord*>(cached);
    if (!m_config) return nullptr;
    TiXmlNode* element = FindTableElement(m_config, id);
    if (!element) return nullptr;

    const char* tag = element->Value();
    // The id comes from the element's tag after two characters: ID2034 gives 2034, and a tag of
    // two characters or fewer gives 0.
    const WORD recordId = static_cast<WORD>(strlen(tag) > 2 ? atoi(tag + 2) : 0);
    const char* face = AttributeText(element, "FontName");
    const int height = AttributeInt(element, "FontHeight", kDefaultFontHeight);
    const int italic = AttributeInt(element, "FontItalic", 0);
    const int weight = WeightCode(AttributeText(element, "FontWeight"));
    CFont* font = nullptr;
    // An OutPre attribute selects the full constructor with output precision, pitch and character
    // set. Without it only face, height, weight and italic count.
    if (element->ToElement()->Attribute("OutPre")) {
        font = CreateCustomFont(face, height, weight, italic, AttributeInt(element, "OutPre", 0),
                                AttributeInt(element, "Pitch", 0), AttributeInt(element, "ChartSet", 0));
    } else {
        font = CreateChineseFont(face, height, weight, italic);
    }
    // A failed creation caches nothing, so the next request tries again.
    if (!font) return nullptr;

    QvFontRecord* record = new QvFontRecord;
    record->id = recordId;
    record->font = font;
    record->name = AttributeText(element, "name");
    void* old = nullptr;
    // The record is cached under the tag's number, not the requested id. When that number is
    // already present, the repeat is logged and the older record freed before replacement.
    if (m_cache.Lookup(recordId, old)) {
        LogToService(LOG_ERROR, "tavlen", "font item repetition. id=%d", static_cast<int>(recordId));
        FreeRecord(static_cast<QvFontRecord*>(old));
    }
    m_cache.SetAt(recordId, record);
    return record;
}

// Callers never get NULL: the default font stands in for any id that has no usable record.
CFont* CQvFont::FontOf(WORD id) {
    QvFontRecord* record = Record(id);
    if (record && record->font) return record->font;
    MakeDefaultFonts();
    return &m_defaultFont;
}

CFont* CQvFont::GetTipTitleFont() { return FontOf(2018); }
CFont* CQvFont::GetTipTextFont() { return FontOf(2019); }
CFont* CQvFont::GetFont2009() { return FontOf(2009); }
CFont* CQvFont::GetFont2009Twin() { return FontOf(2009); }
CFont* CQvFont::GetFont2008() { return FontOf(2008); }
CFont* CQvFont::GetFont2034() { return FontOf(2034); }
CFont* CQvFont::GetFont2005() { return FontOf(2005); }
CFont* CQvFont::GetFont2002() { return FontOf(2002); }
CFont* CQvFont::GetFont2003() { return FontOf(2003); }
CFont* CQvFont::GetFont2004() { return FontOf(2004); }
CFont* CQvFont::GetFont2006() { return FontOf(2006); }
CFont* CQvFont::GetFont2007() { return FontOf(2007); }
CFont* CQvFont::GetFont2020() { return FontOf(2020); }
CFont* CQvFont::GetFont2024() { return FontOf(2024); }
CFont* CQvFont::GetFont2021() { return FontOf(2021); }
CFont* CQvFont::GetFont2022() { return FontOf(2022); }
CFont* CQvFont::GetFont2023() { return FontOf(2023); }
CFont* CQvFont::GetFont2030() { return FontOf(2030); }
CFont* CQvFont::GetFont2035() { return FontOf(2035); }
CFont* CQvFont::GetFont2036() { return FontOf(2036); }
CFont* CQvFont::GetFont2010() { return FontOf(2010); }
CFont* CQvFont::GetFont2037() { return FontOf(2037); }

BOOL CQvFont::SetFont2034(CFont* font) {
    if (!font || !font->GetSafeHandle()) return FALSE;
    QvFontRecord* record = Record(2034);
    // Without a record the call reports success and changes nothing. A record means Record found a
    // bound document, which the writes below rely on.
    if (!record || !record->font) return TRUE;
    // Read before the handle goes: font may be the record's own.
    LOGFONTA logFont = {};
    if (!font->GetLogFont(&logFont)) return FALSE;
    record->font->DeleteObject();
    record->font->CreateFontIndirect(&logFont);

    const CString path = "//ClassicalFont/Group/ID2034";
    CString height;
    // The height is stored as the negated lfHeight, so a LOGFONT height of -12 is written as 12.
    height.Format("%d", static_cast<int>(-logFont.lfHeight));
    m_config->SetString(path, "name", record->name, "", "");
    m_config->SetString(path, "FontName", logFont.lfFaceName, "", "");
    m_config->SetString(path, "FontHeight", height, "", "");
    // Only a weight of exactly FW_BOLD is stored as bold; a weight such as 600 is written as
    // FONT_NORMAL.
    m_config->SetString(path, "FontWeight", logFont.lfWeight == FW_BOLD ? "FONT_BOLD" : "FONT_NORMAL", "", "");
    m_config->SetInt(path, "FontItalic", logFont.lfItalic, "", "");
    m_config->SetInt(path, "OutPre", logFont.lfOutPrecision, "", "");
    m_config->SetInt(path, "Pitch", logFont.lfPitchAndFamily, "", "");
    m_config->SetInt(path, "ChartSet", logFont.lfCharSet, "", "");
    return TRUE;
}
