#include "InstallCommandLine.h"

#include "files/path_parts.h"

std::string QuoteArgument(const std::string& text) {
    // The installer reads its command line in wide characters, where the second byte of a
    // character such as 運 is no backslash: only backslashes of their own are doubled.
    size_t trailing = 0;
    for (size_t at = 0; at < text.size(); at += files::CharacterWidth(text, at))
        trailing = text[at] == '\\' ? trailing + 1 : 0;
    return "\"" + text + std::string(trailing, '\\') + "\"";
}

bool BuildInstallerCommandLine(const std::string& program, InstallerForm form, bool show, bool hallAskedToExit, int id,
                               const std::string& source, const std::string& destination, const std::string& regKey,
                               const std::string& version, std::string* line) {
    for (const std::string* value : {&program, &source, &destination, &regKey, &version}) {
        if (value->find('"') != std::string::npos) return false;
    }
    std::string text = QuoteArgument(program);
    if (form == InstallerForm::Upgrade) {
        if (hallAskedToExit) text += " -mutex -autorun";
        else if (id == 0) text += " -mutex -runself";
    } else if (form == InstallerForm::Settle && id == 0) {
        text += " -mutex";
    }
    if (!show) text += " -hideMainWin";
    text += " -source " + QuoteArgument(source) + " -dest " + QuoteArgument(destination) + " -regloc " + QuoteArgument(regKey);
    if (form != InstallerForm::Resources && !version.empty()) text += " -version " + QuoteArgument(version);
    *line = text;
    return true;
}
