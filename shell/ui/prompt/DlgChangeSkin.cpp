/*
 * Shows the background chooser. On creation it skins the dialog and each of the nine radios with
 * its own skin item. A click on a radio passes the radio's id offset from the first radio to the
 * owner. Losing the activation or the focus hides the window, and gaining the focus shows it
 * without activating it.
 */
#include "DlgChangeSkin.h"

#include "SkinEngine.h"

namespace {

struct SkinRadio {
    int id;
    const char* item;
};

const SkinRadio kRadios[] = {
    {IDC_RADIO_SKIN_11, "mainframe.radio.skin.11"}, {IDC_RADIO_SKIN_22, "mainframe.radio.skin.22"},
    {IDC_RADIO_SKIN_33, "mainframe.radio.skin.33"}, {IDC_RADIO_SKIN_44, "mainframe.radio.skin.44"},
    {IDC_RADIO_SKIN_55, "mainframe.radio.skin.55"}, {IDC_RADIO_SKIN_66, "mainframe.radio.skin.66"},
    {IDC_RADIO_SKIN_77, "mainframe.radio.skin.77"}, {IDC_RADIO_SKIN_88, "mainframe.radio.skin.88"},
    {IDC_RADIO_SKIN_99, "mainframe.radio.skin.99"},
};

}  // namespace

CDlgChangeSkin::CDlgChangeSkin(CWnd* mainWindow, ISkinIndexOwner* owner)
    : CDialog(IDD_CHANGE_SKIN, mainWindow), m_owner(owner) {}

BOOL CDlgChangeSkin::OnInitDialog() {
    CDialog::OnInitDialog();
    SkinSE_SubclassWindow(m_hWnd, "mainframe.changeskin");
    // Each radio is skinned with the item paired with its id in kRadios.
    for (const SkinRadio& radio : kRadios) SkinSE_SubclassWindow(::GetDlgItem(m_hWnd, radio.id), radio.item);
    return TRUE;
}

BOOL CDlgChangeSkin::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    // Only clicks on ids from the first radio to the last count, and the first radio gives index
    // 0. With a null owner the click changes nothing, yet it is still reported as handled.
    if (HIWORD(wParam) == BN_CLICKED && id >= IDC_RADIO_SKIN_11 && id <= IDC_RADIO_SKIN_99) {
        if (m_owner) m_owner->SetSkinIndex(id - IDC_RADIO_SKIN_11);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDlgChangeSkin::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    CDialog::OnActivate(state, other, minimized);
    // Only deactivation hides the window; activation leaves it as it is.
    if (state == WA_INACTIVE) ShowWindow(SW_HIDE);
}

void CDlgChangeSkin::OnKillFocus(CWnd* next) {
    CDialog::OnKillFocus(next);
    ShowWindow(SW_HIDE);
}

// SW_SHOWNA shows the window without taking the activation from the window that has it.
void CDlgChangeSkin::OnSetFocus(CWnd*) { ShowWindow(SW_SHOWNA); }
