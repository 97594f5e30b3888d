/*
 * Builds the texts the catalogue pages show, calls their script functions through ICataloguePage,
 * and carries out the methods page script calls on the program. Texts are composed as ANSI strings
 * and widened only at the call, and server text is escaped before it goes into a page. Four of the
 * page methods reach the shared CSoftwareManagerCore and do nothing without it. The others mark
 * the page loaded or act on the parent dialog window.
 */
#include "CataloguePage.h"

#include <cstdio>

#include "ManagerLog.h"
#include "ManagerNames.h"
#include "PathFunctions.h"
#include "SoftwareEntry.h"
#include "SoftwareListManager.h"
#include "SoftwareManagerCore.h"
#include "files/existing_file.h"
#include "files/path_parts.h"
#include "fw/MessageBox.h"

namespace {

std::string Printed(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    // Text past 1023 characters is cut off.
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

std::wstring Wide(const std::string& text) {
    // length counts the terminator. The string is made with room for it and then shortened by one,
    // so a failed conversion gives an empty string.
    int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(length > 0 ? length : 1, L'\0');
    if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], length);
    wide.resize(wide.size() - 1);
    return wide;
}

std::string Narrow(const std::wstring& text) {
    int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(length > 0 ? length : 1, '\0');
    if (length > 0) WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &narrow[0], length, nullptr, nullptr);
    narrow.resize(narrow.size() - 1);
    return narrow;
}

// Every markup character is escaped, and then each escaped "<br/>" is turned back, so no other tag
// from the server text reaches the page.
std::string Escaped(const std::string& text) {
    std::string result;
    for (char c : text) {
        switch (c) {
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '&': result += "&amp;"; break;
        case '"': result += "&quot;"; break;
        case '\'': result += "&#39;"; break;
        default: result += c; break;
        }
    }
    // The line breaks the catalogue made stay line breaks.
    for (size_t at = result.find("&lt;br/&gt;"); at != std::string::npos; at = result.find("&lt;br/&gt;", at + 5))
        result.replace(at, 11, "<br/>");
    return result;
}

CSoftwareManagerCore* Core() { return CSoftwareManagerCore::GetInstance(0); }

}  // namespace

std::string SizeText(int64_t bytes) {
    // Over 1 MiB shows megabytes with two decimals (3145728 gives "3.00M"). Up to 1024 shows plain
    // bytes, and anything between shows whole kilobytes (2048 gives "2K").
    if (bytes > 1048576) return Printed("大 小：%.2fM", bytes / 1048576.0);
    if (bytes <= 1024) return Printed("大 小：%d", static_cast<int>(bytes));
    return Printed("大 小：%.0fK", bytes / 1024.0);
}

std::string SpeedText(int bytesPerSecond, bool forDownloading) {
    std::string text;
    if (bytesPerSecond > 1048576) text = Printed("%.2fM/S", bytesPerSecond / 1048576.0);
    else if (bytesPerSecond <= 1024) {
        if (forDownloading) return "1K/S";
        text = Printed("%dB/S", bytesPerSecond);
    } else {
        text = Printed("%.0fK/S", bytesPerSecond / 1024.0);
    }
    // Pads with blanks or cuts to exactly 12 characters. The downloading shortcut above returns
    // before this point, so its text is unpadded.
    text.resize(12, ' ');
    return text;
}

std::string DescriptionText(const std::string& caption, const std::string& note) {
    std::string text = Escaped(caption);
    if (!note.empty()) text += "<br/>" + Escaped(note);
    return text;
}

std::vector<std::string> BuildPageArgs(CSoftwareEntry& entry, PageForm form) {
    const auto info = entry.Info();
    // The installed version is cut to 63 characters.
    const std::string installed = entry.ReadDisplayVersion().substr(0, 63);
    const std::string id = Printed("%d", entry.id);
    // date holds year, month and day as one decimal number, split apart by dividing by 10000 and
    // 100.
    const std::string updated = Printed("更新时间：%04d-%02d-%02d", info->date / 10000, (info->date % 10000) / 100, info->date % 100);
    const std::string count = Printed("下载次数：%d", info->downloadCount);
    const std::string current = "当前版本：" + installed;
    // The target version is shown only when the installed one is not newer than it. Otherwise the
    // label stands alone.
    const std::string target =
        "可升级至：" + (CSoftwareEntry::IsNotNewerThan(installed, info->version) ? info->version : std::string());
    // The progress form has 8 texts and neither recomputes nor sends the state. The detail form
    // has 9 texts, and the list form has 11, adding the name and the icon path.
    if (form == PageForm::Progress) {
        return {id, updated, count, current, target, Printed("%3d", entry.percent), SpeedText(entry.speed, false),
                entry.taskStep == 3 ? "1" : "0"};
    }
    // The state is stored back into the entry, so the page and the program see the same value.
    entry.state = entry.ComputeState();
    const std::string state = Printed("%d", entry.state);
    const std::string description = DescriptionText(info->caption, info->upgradeNote);
    if (form == PageForm::Detail) {
        return {id, updated, count, current, target, SizeText(info->size), "MD5：" + info->md5, description, state};
    }
    // Only a picture of the resource folder, by its base name.
    const std::string icon = files::NamePart(info->icon);
    const std::string folder = entry.GetResourceFolder();
    std::string iconPath = folder + icon;
    if (!files::IsContainedRelativePath(icon) || !files::IsExistingFile(iconPath)) iconPath = folder + "noimage.png";
    return {id, info->name, iconPath, updated, count, current, target, SizeText(info->size), "MD5：" + info->md5, description, state};
}

int CallPageScript(ICataloguePage* page, const char* name, const std::vector<std::string>& arguments, std::string* result) {
    CSoftwareManagerCore* core = Core();
    // Nothing is called while the core is closing, but a missing core does not stop the call.
    if (!page || !name || (core && core->closing) || strlen(name) <= 4) return 0;
    if (!page->HasScript()) {
        ManagerLog(MLOG_WARN, "函数GetJScrip调用[%s]失败！", name);
        return 0;
    }
    DISPID id = 0;
    // The dispatch id is looked up again on every call.
    HRESULT hr = page->GetFunctionId(Wide(name), &id);
    if (FAILED(hr)) {
        ManagerLog(MLOG_ERROR, "函数GetJScrip调用[%s]失败,错误返回值:%d！", name, static_cast<int>(hr));
        return 0;
    }
    std::vector<std::wstring> wide;
    for (const std::string& argument : arguments) wide.push_back(Wide(argument));
    std::wstring answer;
    hr = page->CallFunction(id, wide, &answer);
    if (FAILED(hr)) {
        ManagerLog(MLOG_ERROR, "函数GetJScrip调用[%s] FAILED(%d)失败！", name, static_cast<int>(hr));
        return 0;
    }
    // The answer is converted to the ANSI code page only when a result is wanted. A call that ran
    // returns 1 either way.
    if (result) *result = Narrow(answer);
    return 1;
}

void CCataloguePageMethods::ShowSoftList() {
    m_page->SetLoaded();
    if (CSoftwareManagerCore* core = Core()) core->GetSoftwareList()->ShowList();
}

void CCataloguePageMethods::SetDownTask(long softId, long operation) {
    ManagerLog(MLOG_INFO, "用户点击主窗体网页操作.");
    CSoftwareManagerCore* core = Core();
    if (!core) return;
    // When the page operates on id 0 and the pending program id is 0, the pending id is set to -1
    // before the list acts.
    if (softId == 0 && core->pendingProgramId == 0) core->pendingProgramId = -1;
    core->GetSoftwareList()->Operate(static_cast<int>(softId), static_cast<int>(operation), 1);
}

void CCataloguePageMethods::HtmlInit() { m_page->SetLoaded(); }

void CCataloguePageMethods::ShowParent(long show) {
    if (!m_parent) return;
    // 0 hides the dialog; any other value shows and raises it.
    if (show == 0) {
        ShowWindow(m_parent, SW_HIDE);
        return;
    }
    ShowWindow(m_parent, SW_SHOWNORMAL);
    HWND foreground = GetForegroundWindow();
    DWORD own = GetCurrentThreadId();
    DWORD other = foreground ? GetWindowThreadProcessId(foreground, nullptr) : own;
    // Attaching to the foreground thread's input for the span of SetForegroundWindow and SetFocus
    // lets this thread take the foreground, and the attachment is then undone.
    if (other != own) AttachThreadInput(own, other, TRUE);
    SetForegroundWindow(m_parent);
    SetFocus(m_parent);
    if (other != own) AttachThreadInput(own, other, FALSE);
    BringWindowToTop(m_parent);
}

void CCataloguePageMethods::GetCurrentDirection() {
    // SendMessageA waits until the dialog has handled the command before the page call returns.
    if (m_parent) SendMessageA(m_parent, WMU_SOFTWARE_MANAGER_CMD, SMC_SETTING_GET_DIR, 0);
}

void CCataloguePageMethods::SetCurrentDirection() {
    if (m_parent) SendMessageA(m_parent, WMU_SOFTWARE_MANAGER_CMD, SMC_SETTING_BROWSE, 0);
}

void CCataloguePageMethods::BtnOk(const char* folder) {
    CSoftwareManagerCore* core = Core();
    if (!core) return;
    // While any task runs, the folder is left unchanged and the user is told.
    if (core->GetSoftwareList()->HasRunningTask()) {
        FwMessageBox(m_parent, "有下载任务，暂不能更改临时目录，请稍候.", "升级提示", MB_ICONINFORMATION);
        return;
    }
    // A null folder counts as empty. The separator is added only while the text is under 259
    // characters, so text at that length is kept as cut.
    std::string chosen = files::FrontOf(folder ? folder : "", 259);
    // Downloads are joined below it: it always ends in a separator, as the settings file's does.
    if (chosen.size() < 259) chosen = files::WithClosingSeparator(chosen);
    ManagerLog(MLOG_INFO, "设置下载临时目录 %s->%s", core->Settings().downloadFolder.c_str(), chosen.c_str());
    // The folder counts for this run even when it cannot be saved; the customer learns that it
    // will not outlive a restart.
    core->Settings().downloadFolder = chosen;
    if (!core->SavePrivateConfig())
        FwMessageBox(m_parent, "临时目录未能保存，本次运行仍使用新目录，重新启动后可能恢复为原目录，请稍后重新设置.", "升级提示",
                     MB_ICONWARNING);
    // The dialog is told the setting is done whether or not it was saved.
    if (m_parent) SendMessageA(m_parent, WMU_SOFTWARE_MANAGER_CMD, SMC_SETTING_OK, 0);
}

void CCataloguePageMethods::BtnCancel() {
    if (m_parent) SendMessageA(m_parent, WMU_SOFTWARE_MANAGER_CMD, SMC_SETTING_CANCEL, 0);
}

void CCataloguePageMethods::ShowWindowAndLocateSoft(long softId) {
    if (CSoftwareManagerCore* core = Core()) core->PostCommand(SMC_RUN_OR_UPGRADE, softId);
}
