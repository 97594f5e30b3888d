// What trade parameter tests read of a parameter: the name of its first item.
#pragma once

#include <string>

#include "corvane/INodeData.h"

// The Name of the first item of a parameter, "(none)" for no parameter and "(empty)" for one
// without items; the parameter is given back.
inline std::string FirstItemName(INodeTreeData* parameter) {
    if (!parameter) return "(none)";
    std::string name = "(empty)";
    if (INodeData* item = parameter->GetItem(0)) {
        CString text;
        name = item->GetName(text).GetString();
        item->Release();
    }
    parameter->Release();
    return name;
}
