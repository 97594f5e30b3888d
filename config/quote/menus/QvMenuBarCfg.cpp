/*
 * Builds the quote window's main menu and menu buttons from the shipped and built-in layers of a
 * layered config document, and names the bitmaps of the four title-bar buttons. Load must run
 * first: it binds the document, points each layer at its root and fills the caption buttons.
 * GetMainMenu and GetMenuButtons build their records on the first call that finds any and hand out
 * the same pointers afterwards. The object keeps ownership of every record and Win32 menu until
 * its destructor, and Save writes nothing.
 */
#include "QvMenuBarCfg.h"

#include <cstring>

#include "ConfigBase.h"
#include "ElementText.h"

namespace {

// Each kind yields three names, e.g. "close" gives top_btn_close_normal.bmp,
// top_btn_close_over.bmp and top_btn_close_down.bmp.
void SetButton(CaptionButtonInfo& button, int type, const char* kind) {
    button.type = type;
    button.normal.Format("top_btn_%s_normal.bmp", kind);
    button.over.Format("top_btn_%s_over.bmp", kind);
    button.down.Format("top_btn_%s_down.bmp", kind);
}

// The character after the first '&' wins ("Fi&le" gives "l"); a caption ending in '&' gives an
// empty key; with no '&' the first character is used, and an empty caption gives an empty key.
CString AccessKeyOf(const CString& caption) {
    int amp = caption.Find('&');
    if (amp >= 0) return amp + 1 < caption.GetLength() ? caption.Mid(amp + 1, 1) : CString();
    return caption.IsEmpty() ? CString() : caption.Left(1);
}

}  // namespace

CQvMenuBarCfg::CQvMenuBarCfg() : m_loaded(FALSE), m_config(nullptr), m_close(), m_max(), m_restore(), m_min(), m_lastItemId(0) {}

CQvMenuBarCfg::~CQvMenuBarCfg() {
    for (INT_PTR i = 0; i < m_topButtons.GetSize(); ++i) {
        CMenuTopButton* top = static_cast<CMenuTopButton*>(m_topButtons[i]);
        POSITION at = top->items.GetStartPosition();
        while (at) {
            WORD id;
            void* item;
            top->items.GetNextAssoc(at, id, item);
            delete static_cast<CMenuItem*>(item);
        }
        // DestroyMenu also destroys the submenus attached by FillMenu, so only the top-level
        // handle is destroyed here.
        if (top->hMenu && IsMenu(top->hMenu)) DestroyMenu(top->hMenu);
        delete top;
    }
    for (INT_PTR i = 0; i < m_menuButtons.GetSize(); ++i) delete static_cast<CMenuPopupInfo*>(m_menuButtons[i]);
}

void CQvMenuBarCfg::Load(CConfigBase* config) {
    if (!config) return;
    m_config = config;
    // Every layer's current node is set to its root before any lookup.
    const int layers[] = {CFG_LAYER_BUILTIN, CFG_LAYER_SYSTEM, CFG_LAYER_USER};
    for (int layer : layers) config->SetCurrentNode(config->FindNode("root", layer), layer);
    SetButton(m_close, 1, "close");
    SetButton(m_max, 2, "max");
    SetButton(m_restore, 2, "restore");
    SetButton(m_min, 3, "min");
    m_loaded = TRUE;
}

// Always succeeds and writes nothing; the menu is never changed by this object.
BOOL CQvMenuBarCfg::Save() { return TRUE; }

// A user file has no say over the menu.
TiXmlNode* CQvMenuBarCfg::FindShipped(const char* path) {
    if (!m_config) return nullptr;
    TiXmlNode* node = m_config->FindNode(path, CFG_LAYER_SYSTEM);
    return node ? node : m_config->FindNode(path, CFG_LAYER_BUILTIN);
}

void CQvMenuBarCfg::FillMenu(HMENU menu, TiXmlNode* parent, CMenuTopButton* top) {
    for (TiXmlElement* element = FirstChildElement(parent, "Item"); element; element = NextElement(element, "Item")) {
        CMenuItem* item = new CMenuItem;
        // The counter is a member that is never reset, so ids stay unique across all top buttons
        // of this object until the WORD cast wraps after 65535.
        item->id = static_cast<WORD>(++m_lastItemId);
        // Only the exact text "false" disables an item; a missing or other value leaves it
        // enabled.
        item->enabled = strcmp(AttributeText(element, "enable"), "false") == 0 ? FALSE : TRUE;
        item->caption = AttributeText(element, "caption");
        const CString action = AttributeText(element, "action");
        // The action splits at its first '.': "Main.Open" gives target "Main" and command "Open",
        // while "Open" gives an empty target and command "Open".
        const int point = action.Find('.');
        item->target = point >= 0 ? action.Left(point) : CString();
        item->command = point >= 0 ? action.Mid(point + 1) : action;
        top->items.SetAt(item->id, item);
        // Any child node makes the item a popup filled by recursion, and its enabled flag is then
        // not applied to the Win32 entry, though its record is still stored.
        if (element->FirstChild()) {
            HMENU popup = CreatePopupMenu();
            AppendMenuA(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), item->caption);
            FillMenu(popup, element, top);
        } else {
            AppendMenuA(menu, MF_STRING | (item->enabled ? MF_ENABLED : MF_GRAYED), item->id, item->caption);
        }
    }
}

int CQvMenuBarCfg::GetMainMenu(CPtrArray* out) {
    // A menu without any Menu element leaves the array empty, so the build is tried again on the
    // next call.
    if (m_topButtons.IsEmpty()) {
        TiXmlNode* mainMenu = FindShipped("//MainMenu");
        for (TiXmlElement* menu = FirstChildElement(mainMenu, "Menu"); menu; menu = NextElement(menu, "Menu")) {
            CMenuTopButton* top = new CMenuTopButton;
            top->caption = AttributeText(menu, "caption");
            top->accessKey = AccessKeyOf(top->caption);
            top->hMenu = CreatePopupMenu();
            FillMenu(top->hMenu, menu, top);
            m_topButtons.Add(top);
        }
    }
    // A null out only reports the count; otherwise the pointers are appended to what out already
    // holds and out's total size is returned.
    if (!out) return static_cast<int>(m_topButtons.GetSize());
    out->Append(m_topButtons);
    return static_cast<int>(out->GetSize());
}

int CQvMenuBarCfg::GetMenuButtons(CPtrArray* out) {
    if (m_menuButtons.IsEmpty()) {
        TiXmlNode* buttons = FindShipped("//MenuButtons");
        for (TiXmlElement* element = FirstChildElement(buttons, "Item"); element; element = NextElement(element, "Item")) {
            CMenuPopupInfo* info = new CMenuPopupInfo;
            info->id = AttributeInt(element, "id", 0);
            info->caption = AttributeText(element, "caption");
            info->img = AttributeText(element, "img");
            info->imgOver = AttributeText(element, "imgOver");
            info->imgDown = AttributeText(element, "imgDown");
            m_menuButtons.Add(info);
        }
    }
    // The same count and append rules as GetMainMenu apply; a button without an id gets 0.
    if (!out) return static_cast<int>(m_menuButtons.GetSize());
    out->Append(m_menuButtons);
    return static_cast<int>(out->GetSize());
}
