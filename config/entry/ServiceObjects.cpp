#include "ServiceObjects.h"

#include "ConfigDocuments.h"
#include "QVConfigMgr.h"

namespace {

// Order matters: destroyed bottom-up at unload, so the services go before the documents, whose
// destruction writes every modified user layer.
CConfigDocuments g_documents;
CQVConfigMgr g_quoteConfig(g_documents);

}  // namespace

CConfigDocuments& ModuleDocuments() { return g_documents; }

CQVConfigMgr& ModuleQuoteConfig() { return g_quoteConfig; }

void* ServiceObject(CorvaneService service) {
    switch (service) {
    case CORVANE_SERVICE_QUOTE:
        return static_cast<IQVInterfaceMng*>(&g_quoteConfig);
    case CORVANE_SERVICE_TRADE:  // the trade configuration object is not served by this build
    case CORVANE_SERVICE_EQS:    // nor the strategy-trading one
    case CORVANE_SERVICE_NONE:
    default:
        return nullptr;
    }
}
