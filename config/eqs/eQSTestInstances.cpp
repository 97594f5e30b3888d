// The test instances and display data counts of the strategy-trading configuration.
#include <cstdlib>

#include "ConfigBase.h"
#include "NodeDocument.h"
#include "eQSTradeFeeCfg.h"

// Fills the cache once from the layered //TestInstance list. The loaded flag is set only after a
// list was found. A non-numeric instance_type is stored as 0.
void CQVeQSTradeFeeCfg::LoadTestInstances() {
    if (!m_document || m_testInstancesLoaded) return;
    TiXmlNode* list = m_document->FindNode("//TestInstance", CFG_LAYER_ALL);
    if (!list) return;  // looked for again on the next call
    for (TiXmlElement* item = list->FirstChildElement("Item"); item; item = item->NextSiblingElement("Item")) {
        CTestInstanceData* record = new CTestInstanceData;
        record->id = AttributeText(item, "instance_id");
        record->type = atoi(AttributeText(item, "instance_type").GetString());
        m_testInstances.push_back(record);
    }
    m_testInstancesLoaded = TRUE;
}

// Unknown ids and a NULL id (taken as empty) give type 0; the first cached record with the id
// wins.
int CQVeQSTradeFeeCfg::GetTestInstanceType(const char* id) {
    LoadTestInstances();
    const CString wanted = id ? id : "";
    for (CTestInstanceData* record : m_testInstances)
        if (record->id == wanted) return record->type;
    return 0;
}

void CQVeQSTradeFeeCfg::AddTestInstance(const char* id, const int* type) {
    if (!m_document) return;
    // The cache is filled first, so it holds the stored entries before the new one joins it.
    LoadTestInstances();
    TiXmlNode* found = m_document->FindNode("//TestInstance", CFG_LAYER_USER);
    // Adds to the user layer's own list, creating it through AddNode when missing; if that fails
    // nothing is added, yet the save still runs.
    TiXmlElement* list = found ? found->ToElement() : m_document->AddNode("//TestInstance", CString(), CString());
    if (list) {
        CTestInstanceData* record = new CTestInstanceData;
        record->id = id ? id : "";
        record->type = type ? *type : 0;
        TiXmlElement* item = new TiXmlElement("Item");
        item->SetAttribute("instance_id", record->id.GetString());
        item->SetAttribute("instance_type", record->type);
        list->LinkEndChild(item);
        m_testInstances.push_back(record);
    }
    SaveUserLayer();
}

// Removes the first Item with the id from the list the layered lookup returns, and the first cache
// record with that id, then saves. An unknown id changes nothing but still saves.
void CQVeQSTradeFeeCfg::DeleteTestInstance(const char* id) {
    if (!m_document) return;
    LoadTestInstances();
    TiXmlNode* list = m_document->FindNode("//TestInstance", CFG_LAYER_ALL);
    if (!list) return;
    const CString wanted = id ? id : "";
    for (TiXmlElement* item = list->FirstChildElement("Item"); item; item = item->NextSiblingElement("Item")) {
        if (AttributeText(item, "instance_id") != wanted) continue;
        m_document->RemoveNode(item);
        for (auto record = m_testInstances.begin(); record != m_testInstances.end(); ++record)
            if ((*record)->id == wanted) {
                delete *record;
                m_testInstances.erase(record);
                break;
            }
        break;
    }
    SaveUserLayer();
}

// Reads the table on first use, and searches the document again on each call while the cache stays
// empty. Returns -1 for a NULL or unknown data type.
int CQVeQSTradeFeeCfg::GetDisplayDataCount(const int* dataType) {
    if (m_dataCounts.empty() && m_document) {
        TiXmlNode* list = m_document->FindNode("//DisplayDataCount", CFG_LAYER_ALL);
        for (TiXmlElement* item = list ? list->FirstChildElement("Item") : nullptr; item;
             item = item->NextSiblingElement("Item")) {
            CEQSDataCount* record = new CEQSDataCount;
            record->dataType = atoi(AttributeText(item, "data_type").GetString());
            record->maxCount = atoi(AttributeText(item, "max_count").GetString());
            m_dataCounts.push_back(record);
        }
    }
    for (CEQSDataCount* record : m_dataCounts)
        if (dataType && record->dataType == *dataType) return record->maxCount;
    return -1;
}
