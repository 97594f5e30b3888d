// The question to the user: the change log between the two versions and the dialog.
#include "AskUserDlg.h"
#include "VersionRules.h"
#include "fw/Module.h"
#include "update/UpdateObj.h"

namespace {

// True whenever CompareVersions reports any update type between the entry's major.minor.patch and
// the given version, that is, whenever it does not return UPDATE_TYPE_NONE.
bool Newer(const LOGITEM& item, const int version[3]) {
    int mine[3] = {item.major, item.minor, item.patch};
    return CompareVersions(mine, version) != UPDATE_TYPE_NONE;
}

}  // namespace

// An entry is kept only if it passes Newer against the local version and CompareVersions reports
// UPDATE_TYPE_NONE against the server version. Each kept entry adds a heading with its version,
// its text and a CRLF. One final CRLF is always added, so an empty log still yields "\r\n".
CString CUpdateObj::ComposeLogText() const {
    CString text;
    for (const LOGITEM& item : m_log) {
        if (!Newer(item, m_localVersion)) continue;
        int item3[3] = {item.major, item.minor, item.patch};
        if (CompareVersions(item3, m_serverVersion) != UPDATE_TYPE_NONE) continue;   // newer than the server's
        text.AppendFormat("%d.%d.%d 版本的更新内容：\r\n", item.major, item.minor, item.patch);
        text += item.text;
        text += "\r\n";
    }
    text += "\r\n";
    return text;
}

int CUpdateObj::AskUserUpdate(HWND parent, int kind) {
    int accepted = 0;
    try {
        CResourceScope resources(FwThisModule());   // the dialog is among this library's resources
        CString logText = ComposeLogText();
        const char* question = nullptr;
        bool ask = false;
        // With a nonzero kind, major and minor results ask, a patch result is accepted silently,
        // and any other result declines. With kind zero, the dialog setting decides.
        if (kind != 0) {
            switch (m_versionResult) {
            case UPDATE_TYPE_MAJOR:
                question = "由于目前版本太老，不能正常使用，必须进行升级。目前版本为%d.%d.%d，是否升级到%d.%d.%d？";
                ask = true;
                break;
            case UPDATE_TYPE_MINOR:
                question = "有新版本可以进行后台更新。目前版本为%d.%d.%d，是否升级到%d.%d.%d？";
                ask = true;
                break;
            case UPDATE_TYPE_PATCH:
                accepted = 1;
                break;
            default:
                break;
            }
        } else if (m_askDialogEnabled) {
            question = "目前版本为%d.%d.%d，是否升级到%d.%d.%d？";
            ask = true;
        } else {
            accepted = 1;
        }
        // question is non-null whenever ask is set, so Format always gets a format string.
        if (ask) {
            CAskUserDlg dialog(CWnd::FromHandle(parent));
            dialog.m_logText = logText;
            dialog.m_question.Format(question, m_localVersion[0], m_localVersion[1], m_localVersion[2],
                                     m_serverVersion[0], m_serverVersion[1], m_serverVersion[2]);
            // Only IDYES counts as acceptance; any other way the dialog ends gives 0.
            accepted = dialog.DoModal() == IDYES ? 1 : 0;
        }
    } catch (...) {
        // An exception anywhere, including while loading resources, declines the update.
        accepted = 0;
    }
    m_askResult = accepted;
    return accepted;
}
