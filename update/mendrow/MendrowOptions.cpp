/*
 * Turns the installer's command line into MendrowOptions and derives the mutex names it probes at
 * start. The defaults put source, destination and the staging marker under the installer's own
 * folder. Each switch found then overrides them, and the last of a repeated switch wins.
 */
#include "MendrowOptions.h"

#include <ctype.h>

#include <files/path_parts.h>

#include "update/UpdateHelper.h"

const char kInstallMutexName[] = "{DC1D4804-318F-4c13-A1F4-46703F4CB463}";

namespace {

// Removes every double quote anywhere in the text, not only those at its ends.
std::string WithoutQuotes(std::string text) {
    std::string result;
    for (char ch : text)
        if (ch != '"') result += ch;
    return result;
}

// One trailing separator goes (never the trail byte of a double-byte character).
std::string FolderValue(const std::string& value) {
    std::string folder = WithoutQuotes(value);
    if (files::EndsWithSeparator(folder)) folder.pop_back();
    return folder;
}

}  // namespace

std::string OwnFolder() { return std::string(CUpdateHelper::GetCurrentDir().GetString()); }

MendrowOptions ParseMendrowArguments(const std::vector<std::string>& arguments, const std::string& ownFolder) {
    MendrowOptions options;
    options.source = ownFolder;
    options.destination = ownFolder;
    // Without -source, the staging marker under the installer's own folder decides completeness.
    options.completeness = ownFolder + "/updatetemp/config/ready4copy";
    for (size_t at = 0; at < arguments.size(); ++at) {
        const std::string& word = arguments[at];
        bool hasValue = at + 1 < arguments.size();
        const std::string value = hasValue ? arguments[at + 1] : std::string();
        // The scan advances by one: a value is looked at as a switch too.
        if (word == "-mod") {
            // compared with "fromtavlen" by earlier callers; no effect
        } else if (word == "-source") {
            if (hasValue) {
                options.source = FolderValue(value);
                // With -source, the completeness path is the given folder itself, quotes removed
                // but trailing separator kept: -source "D:\Soft\" gives source D:\Soft and
                // completeness D:\Soft\.
                options.completeness = WithoutQuotes(value);
            }
        } else if (word == "-dest") {
            if (hasValue) options.destination = FolderValue(value);
        } else if (word == "-regloc") {
            if (hasValue) options.registryLocation = value;
        } else if (word == "-version") {
            if (hasValue) options.version = value;
        } else if (word == "-kill") {
            // accepted; no effect
        } else if (word == "-mutex") {
            options.wantMutex = true;
        } else if (word == "-autorun") {
            options.followUpOn = true;
        } else if (word == "-hideMainWin") {
            options.show = false;
        } else if (word == "-runself") {
            // -runself also fixes the follow-up program, so the autorun named in the staged list
            // is not used.
            options.followUpOn = true;
            options.followUp = "software\\Kitharn.exe";
        }
    }
    return options;
}

std::vector<std::string> FolderMutexNames(const std::string& ownFolder) {
    std::vector<std::string> names;
    for (const char* suffix : {"Tavlen.exe", "UpdaterMutex"}) {
        std::string name;
        // The suffix is appended with no separator between, then separators, points and colons
        // drop out: folder C:\App gives "capptavlenexe" and "cappupdatermutex".
        for (char ch : ownFolder + suffix) {
            if (ch == '\\' || ch == '/' || ch == '.' || ch == ':') continue;
            name += static_cast<char>(tolower(static_cast<unsigned char>(ch)));
        }
        names.push_back(name);
    }
    return names;
}
