/*
 * Serves colours from the layered colour document, reading each id's element once into a heap
 * record that the cache owns until destruction. Record is the only path to the document. ColorOf
 * looks a record up by hash on every call, while SlotColor also keeps a per-getter pointer into
 * the same cache. ChangeColor edits the cached record and writes it back. Load must bind the
 * document first; until then every getter returns its fallback colour.
 */
#include "QvColor.h"

#include <cstdlib>
#include <cstring>

#include "ConfigBase.h"
#include "ElementText.h"
#include "IdTable.h"
#include "shell/common/TextFunctions.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
// Handed to AttributeInt as its fallback for the PenStyle attribute.
const int kMissingPenStyle = -123;

// PS_SOLID, PS_DASH and PS_DOT become 0, 1 and 2, compared without regard to case. The named
// branch is entered only when the text contains upper-case PS, and any other text keeps the number
// AttributeInt gave.
int PenStyleOf(const TiXmlNode* element) {
    int style = AttributeInt(element, "PenStyle", kMissingPenStyle);
    const char* text = AttributeText(element, "PenStyle");
    if (strstr(text, "PS")) {
        if (_stricmp(text, "PS_SOLID") == 0) return 0;
        if (_stricmp(text, "PS_DASH") == 0) return 1;
        if (_stricmp(text, "PS_DOT") == 0) return 2;
    }
    return style;
}

}  // namespace

// Only the first '(' and the first ')' count, and components past the third are ignored. Each
// component goes through atoi and is masked, so "RGB(300, 20, 5)" gives red 44, green 20 and blue
// 5.
BOOL ParseColorValue(const char* text, COLORREF* color) {
    if (!text || !color) return FALSE;
    const char* open = strchr(text, '(');
    const char* close = strchr(text, ')');
    // A closing parenthesis found before the opening one is rejected here, which leaves the
    // caller's colour as it was.
    if (!open || !close || close < open) return FALSE;
    CStringArray parts;
    if (SplitString(CString(open + 1, static_cast<int>(close - open - 1)), ",", &parts) < 3) return FALSE;
    int red = atoi(parts[0]) & 0xFF;
    int green = atoi(parts[1]) & 0xFF;
    int blue = atoi(parts[2]) & 0xFF;
    *color = RGB(red, green, blue);
    return TRUE;
}

// The slot pointers start NULL through value-initialisation, so each fixed getter resolves its id
// on first use.
CQvColor::CQvColor() : m_config(nullptr), m_bySlot(), m_loaded(FALSE) { m_cache.InitHashTable(10); }

// The document is closed before the records go. Pointers handed out by the record getters point
// into this cache and must not be used after destruction.
CQvColor::~CQvColor() {
    if (m_config) m_config->Close(TRUE);
    FreeCachedRecords<QvColorRecord>(m_cache, [](QvColorRecord* record) { delete record; });
}

// A NULL document leaves the table unloaded and keeps any earlier binding.
void CQvColor::Load(CConfigBase* config) {
    if (!config) return;
    m_config = config;
    BindTableLayers(config, "ClassicalColor");
    m_loaded = TRUE;
}

// With no bound document there is nothing to write, so the call reports success.
BOOL CQvColor::Save() {
    return m_config ? m_config->Save("") : TRUE;
}

QvColorRecord* CQvColor::Record(WORD id) {
    void* cached = nullptr;
    if (m_cache.Lookup(id, cached)) return static_cast<QvColorRecord*>(cached);
    if (!m_config) return nullptr;
    TiXmlNode* element = FindTableElement(m_config, id);
    // Ids that are not found are not cached, so a miss searches the layers again on every call.
    if (!element) return nullptr;

    QvColorRecord* record = new QvColorRecord;
    record->id = id;
    // The name fills all 20 bytes when it is that long: no terminator, read with the bound.
    const char* name = AttributeText(element, "name");
    memset(record->name, 0, sizeof record->name);
    memcpy(record->name, name, strnlen(name, sizeof record->name));
    // White stays when ColorValue is missing or unparseable, because ParseColorValue leaves the
    // colour untouched on failure.
    record->color = kWhite;
    ParseColorValue(AttributeText(element, "ColorValue"), &record->color);
    record->penStyle = PenStyleOf(element);
    record->penWidth = AttributeInt(element, "PenWidth", 0);
    // Cached under the id asked for, the same id FindTableElement used to build its path.
    m_cache.SetAt(id, record);
    return record;
}

// Each getter owns a fixed slot index below 61. Two getters sharing one slot would both get
// whichever record was found first.
COLORREF CQvColor::SlotColor(int slot, WORD id, COLORREF fallback) {
    // The slot's own pointer to the cached record: a painting loop pays one load, not a hash lookup.
    QvColorRecord*& record = m_bySlot[slot];
    // A NULL result leaves the slot empty, so an id missing from the document is searched for
    // again on the next call.
    if (!record) record = Record(id);
    return record ? record->color : fallback;
}

COLORREF CQvColor::ColorOf(WORD id, COLORREF fallback) {
    QvColorRecord* record = Record(id);
    return record ? record->color : fallback;
}

// The cached record changes first, so slot pointers that already reference it see the new colour
// at once. The whole record is then written under //ClassicalColor, so name, pen style and width
// go along with the colour.
BOOL CQvColor::ChangeColor(WORD id, COLORREF color) {
    QvColorRecord* record = Record(id);
    if (!record) return FALSE;
    record->color = color;
    CString path;
    path.Format("//ClassicalColor/Group/ID%d", static_cast<int>(id));
    CString style, width, value;
    style.Format("%d", record->penStyle);
    width.Format("%d", record->penWidth);
    // Written back in the form ParseColorValue reads, for example RGB(85,85,85).
    value.Format("RGB(%d,%d,%d)", GetRValue(color), GetGValue(color), GetBValue(color));
    const CString name(record->name, static_cast<int>(strnlen(record->name, sizeof record->name)));
    BOOL result = m_config->SetString(path, "name", name, "", "");
    result = m_config->SetString(path, "PenStyle", style, "", "");
    result = m_config->SetString(path, "PenWidth", width, "", "");
    result = m_config->SetString(path, "ColorValue", value, "", "");
    return result;
}

// Ids without a fixed getter go through the hash cache and fall back to white.
COLORREF CQvColor::GetColor(WORD id) { return ColorOf(id, kWhite); }
// Each fixed getter pairs a slot with an id and a fallback. Slot numbers need not match ids:
// GetColor14 uses slot 14, but GetColor3 uses slot 2.
COLORREF CQvColor::GetColor3() { return SlotColor(2, 3, RGB(0, 0, 0)); }
COLORREF CQvColor::GetColor4() { return SlotColor(3, 4, RGB(68, 226, 220)); }
COLORREF CQvColor::GetColor5() { return SlotColor(4, 5, RGB(249, 219, 9)); }
COLORREF CQvColor::GetColor6() { return SlotColor(5, 6, RGB(41, 222, 214)); }
COLORREF CQvColor::GetUpColor() { return SlotColor(6, 7, RGB(229, 13, 34)); }
COLORREF CQvColor::GetDownColor() { return SlotColor(7, 8, RGB(77, 220, 35)); }
COLORREF CQvColor::GetFlatColor() { return SlotColor(8, 9, RGB(178, 178, 178)); }
COLORREF CQvColor::GetColor11() { return SlotColor(9, 11, RGB(239, 213, 27)); }
COLORREF CQvColor::GetColor12() { return SlotColor(10, 12, RGB(239, 213, 27)); }
COLORREF CQvColor::GetColor13() { return SlotColor(11, 13, RGB(239, 213, 27)); }
COLORREF CQvColor::GetColor16() { return SlotColor(12, 16, RGB(188, 188, 188)); }
COLORREF CQvColor::GetColor17() { return SlotColor(13, 17, RGB(188, 188, 188)); }
COLORREF CQvColor::GetColor14() { return SlotColor(14, 14, RGB(68, 226, 220)); }
COLORREF CQvColor::GetColor15() { return SlotColor(15, 15, RGB(68, 226, 220)); }
COLORREF CQvColor::GetColor1003() { return SlotColor(16, 1003, RGB(239, 213, 27)); }
COLORREF CQvColor::GetColor1009() { return SlotColor(17, 1009, RGB(0, 0, 0)); }
COLORREF CQvColor::GetColor1010() { return SlotColor(18, 1010, RGB(85, 85, 85)); }
COLORREF CQvColor::GetTipTitleBkColor() { return SlotColor(19, 415, RGB(50, 51, 58)); }
COLORREF CQvColor::GetTipTextColor() { return SlotColor(20, 416, RGB(255, 255, 255)); }
COLORREF CQvColor::GetColor418() { return SlotColor(21, 418, RGB(98, 98, 98)); }
COLORREF CQvColor::GetTipBkColor() { return SlotColor(22, 417, RGB(255, 255, 255)); }
COLORREF CQvColor::GetColor36() { return SlotColor(23, 36, RGB(55, 50, 45)); }
COLORREF CQvColor::GetColor37() { return SlotColor(24, 37, RGB(100, 90, 80)); }
COLORREF CQvColor::GetColor38() { return SlotColor(25, 38, RGB(30, 30, 50)); }
COLORREF CQvColor::GetColor20() { return SlotColor(26, 20, RGB(255, 255, 18)); }
COLORREF CQvColor::GetColor19() { return SlotColor(27, 19, RGB(0, 0, 128)); }
COLORREF CQvColor::GetColor21() { return SlotColor(28, 21, RGB(0, 0, 81)); }
COLORREF CQvColor::GetColor30() { return SlotColor(29, 30, RGB(28, 28, 28)); }
COLORREF CQvColor::GetColor27() { return SlotColor(30, 27, RGB(178, 178, 178)); }
COLORREF CQvColor::GetColor35() { return SlotColor(31, 35, RGB(0, 0, 0)); }
COLORREF CQvColor::GetColor26() { return SlotColor(32, 26, RGB(200, 80, 200)); }
COLORREF CQvColor::GetColor28() { return SlotColor(33, 28, RGB(0, 0, 0)); }
COLORREF CQvColor::GetColor29() { return SlotColor(34, 29, RGB(80, 200, 200)); }
// Callers get the cached record itself, which the table owns, or NULL when neither the cache nor
// the document has the id.
QvColorRecord* CQvColor::GetColorRecord31() { return Record(31); }
QvColorRecord* CQvColor::GetColorRecord34() { return Record(34); }
COLORREF CQvColor::GetColor39() { return SlotColor(37, 39, RGB(28, 28, 28)); }
COLORREF CQvColor::GetColor604() { return SlotColor(38, 604, RGB(249, 219, 9)); }
COLORREF CQvColor::GetColor603() { return SlotColor(39, 603, RGB(68, 226, 220)); }
COLORREF CQvColor::GetColor606() { return SlotColor(40, 606, RGB(178, 178, 178)); }
COLORREF CQvColor::GetColor605() { return SlotColor(41, 605, RGB(178, 178, 178)); }
COLORREF CQvColor::GetColor608() { return SlotColor(42, 608, RGB(155, 0, 0)); }
COLORREF CQvColor::GetColor607() { return SlotColor(43, 607, RGB(155, 0, 0)); }
COLORREF CQvColor::GetColor613() { return SlotColor(44, 613, RGB(192, 192, 192)); }
COLORREF CQvColor::GetColor614() { return SlotColor(45, 614, RGB(48, 48, 48)); }
COLORREF CQvColor::GetColor615() { return SlotColor(46, 615, RGB(0, 0, 0)); }
COLORREF CQvColor::GetColor616() { return SlotColor(47, 616, RGB(0, 0, 0)); }
COLORREF CQvColor::GetColor617() { return SlotColor(48, 617, RGB(0, 0, 0)); }
COLORREF CQvColor::GetColor803() { return SlotColor(49, 803, RGB(0, 0, 0)); }
COLORREF CQvColor::GetColor804() { return SlotColor(50, 804, RGB(248, 218, 96)); }
COLORREF CQvColor::GetColor1011() { return SlotColor(51, 1011, RGB(0, 0, 0)); }
COLORREF CQvColor::GetColor1012() { return SlotColor(52, 1012, RGB(0, 0, 0)); }
COLORREF CQvColor::GetColor1013() { return SlotColor(53, 1013, RGB(48, 48, 48)); }
COLORREF CQvColor::GetColor1014() { return SlotColor(54, 1014, RGB(192, 192, 192)); }
COLORREF CQvColor::GetColor1015() { return SlotColor(55, 1015, RGB(192, 0, 0)); }
COLORREF CQvColor::GetColor1016() { return SlotColor(56, 1016, RGB(54, 55, 55)); }
COLORREF CQvColor::GetColor1017() { return SlotColor(57, 1017, RGB(30, 36, 37)); }
// Indicator lines count up from id 1202: n = 0 reads 1202 and n = 3 reads 1205, each through the
// hash cache rather than a slot.
COLORREF CQvColor::GetIndicatorLineColor(int n) { return ColorOf(static_cast<WORD>(1202 + n), kWhite); }
// Both setters go through ChangeColor, which returns FALSE when no layer has the id.
BOOL CQvColor::SetColor1009(COLORREF color) { return ChangeColor(1009, color); }
BOOL CQvColor::SetColor1010(COLORREF color) { return ChangeColor(1010, color); }
