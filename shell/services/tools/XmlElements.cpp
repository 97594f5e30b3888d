/*
 * Offers TinyXML helpers for writers of settings files. One finds or adds a child element. The
 * other loads a file for a whole-file save, turning a missing file, or a damaged one moved aside,
 * into a fresh document.
 */
#include "XmlElements.h"

#include <tinyxml.h>

#include "UnsavedFiles.h"
#include "files/file_load.h"

TiXmlElement* ChildOrNewElement(TiXmlNode* parent, const char* name, const char* describe) {
    TiXmlElement* child = parent->FirstChildElement(name);
    if (child) return child;
    TiXmlElement made(name);
    made.SetAttribute("describe", describe);
    // InsertEndChild links a copy, so the returned pointer is that copy and never the local made.
    TiXmlNode* linked = parent->InsertEndChild(made);
    return linked ? linked->ToElement() : nullptr;
}

bool LoadSettingsDocument(TiXmlDocument& document, const char* path, const char* label) {
    unsigned long error = 0;
    switch (files::LoadXmlDocument(document, path, &error)) {
    case files::FileLoad::Loaded:
        return true;
    case files::FileLoad::Unopened:
        LogUnreadFile(label, path, error);
        return false;
    case files::FileLoad::Damaged:
        if (!KeepDamagedFile(label, path)) return false;
        break;
    case files::FileLoad::Missing:
        break;
    }
    // A damaged load may leave partial nodes and an error state; both are dropped so the new
    // document holds only the declaration. A missing file also reaches this point.
    document.Clear();
    document.ClearError();
    document.InsertEndChild(TiXmlDeclaration("1.0", "GB2312", "yes"));
    return true;
}
