// The sections and keys of an INI file as the block definitions are read (the section names, then
// each section's key names), and what one such reading lacks of another: for the tests and the
// peer program that read a file while it changes.
#pragma once

#include <map>
#include <set>
#include <string>

#include "shell/common/IniFunctions.h"

namespace initest {

typedef std::map<std::string, std::set<std::string>> IniNames;

inline IniNames ReadIniNames(const char* path) {
    IniNames names;
    CStringArray sections;
    GetIniKeyNames(nullptr, &sections, path);
    for (INT_PTR s = 0; s < sections.GetSize(); ++s) {
        CStringArray keys;
        GetIniKeyNames(sections[s], &keys, path);
        std::set<std::string>& held = names[sections[s].GetString()];
        for (INT_PTR k = 0; k < keys.GetSize(); ++k) held.insert(keys[k].GetString());
    }
    return names;
}

// The first section or key of want that have lacks; "" when none.
inline std::string Lacking(const IniNames& want, const IniNames& have) {
    for (const auto& section : want) {
        auto found = have.find(section.first);
        if (found == have.end()) return "[" + section.first + "]";
        for (const std::string& key : section.second)
            if (!found->second.count(key)) return "[" + section.first + "] " + key;
    }
    return std::string();
}

}  // namespace initest
