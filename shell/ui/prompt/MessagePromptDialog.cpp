/*
 * Runs a modal message box. On each initialisation it loads a picture from the face data folder,
 * sets the message, and picks a caption by kind. It paints the picture at the top left when the
 * picture loaded.
 */
#include "MessagePromptDialog.h"

#include <gdiplus.h>

#include <string>

#include "shell/common/AppFolders.h"
#include "shell/common/TextFunctions.h"

namespace {

const char kPictureName[] = "cry_smile.png";

// Error and warning each have their own caption; every other kind falls to the third.
const char* CaptionOf(int kind) {
    switch (kind) {
    case PROMPT_KIND_ERROR: return "错误";
    case PROMPT_KIND_WARNING: return "警告";
    default: return "提示";
    }
}

}  // namespace

CMessagePromptDialog::CMessagePromptDialog(CWnd* parent)
    : CDialog(IDD_MESSAGE_PROMPT, parent), m_kind(PROMPT_KIND_ERROR), m_picture(nullptr) {}

CMessagePromptDialog::~CMessagePromptDialog() { delete m_picture; }

INT_PTR CMessagePromptDialog::ShowPrompt(int kind, const char* text) {
    m_kind = kind;
    m_message = text ? text : "";
    return DoModal();
}

BOOL CMessagePromptDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // Each DoModal runs OnInitDialog again, so the picture of an earlier run is freed before the
    // picture is loaded anew.
    delete m_picture;
    m_picture = nullptr;
    std::wstring path = AnsiToWide(GetDataFolder(DATA_FOLDER_FACE) + kPictureName);
    auto* picture = new Gdiplus::Image(path.c_str());
    if (picture->GetLastStatus() == Gdiplus::Ok)
        m_picture = picture;
    else
        delete picture;   // no picture: the dialog shows the text alone
    SetDlgItemText(IDC_STATIC_MESSAGE, m_message);
    SetWindowText(CaptionOf(m_kind));
    return TRUE;
}

void CMessagePromptDialog::OnPaint() {
    // The paint DC is made even without a picture, so the update region is validated and the paint
    // does not repeat.
    CPaintDC dc(this);
    if (!m_picture) return;
    Gdiplus::Graphics graphics(dc.GetSafeHdc());
    // The picture is drawn at its natural size, 10 pixels in from the client area's top-left
    // corner.
    graphics.DrawImage(m_picture, 10, 10, static_cast<INT>(m_picture->GetWidth()), static_cast<INT>(m_picture->GetHeight()));
}
