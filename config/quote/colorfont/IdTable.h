// What the colour and font tables share: each layer of the document points at the table's list,
// records are found below it by id and cached, and the cache frees them when the table goes.
#pragma once

#include <windows.h>

#include <tinyxml.h>

#include "fw/Collections.h"

class CConfigBase;

// Points each layer of config (builtin, system, user) at its list named listName.
void BindTableLayers(CConfigBase* config, const char* listName);

// The element of id in the bound lists, through all layers; NULL when none has it.
TiXmlNode* FindTableElement(CConfigBase* config, WORD id);

// Hands every cached record to freeRecord and empties the cache.
template <class Record, class Free>
void FreeCachedRecords(CMapWordToPtr& cache, Free freeRecord) {
    POSITION at = cache.GetStartPosition();
    while (at) {
        WORD id;
        void* record;
        cache.GetNextAssoc(at, id, record);
        freeRecord(static_cast<Record*>(record));
    }
    cache.RemoveAll();
}
