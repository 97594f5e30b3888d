/*
 * Lets the colour and font tables point every layer at their list and fetch a record's element by
 * id.
 */
#include "IdTable.h"

#include "ConfigBase.h"

void BindTableLayers(CConfigBase* config, const char* listName) {
    const int layers[] = {CFG_LAYER_BUILTIN, CFG_LAYER_SYSTEM, CFG_LAYER_USER};
    for (int layer : layers) config->SetCurrentNode(config->FindNode(listName, layer), layer);
}

TiXmlNode* FindTableElement(CConfigBase* config, WORD id) {
    CString path;
    // For id 3 the path is //Group/ID3, searched through every layer.
    path.Format("//Group/ID%d", static_cast<int>(static_cast<short>(id)));
    TiXmlNode* element = config->FindNode(path, CFG_LAYER_ALL);
    return element && element->ToElement() ? element : nullptr;
}
