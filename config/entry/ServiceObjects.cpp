#include "ServiceObjects.h"

#include "ConfigDocuments.h"
#include "QVConfigMgr.h"
#include "QVeQSConfigObj.h"
#include "TradeConfigObj.h"
#include "shell/common/AppFolders.h"

namespace {

// Order matters: destroyed bottom-up at unload, so the services go before the documents, whose
// destruction writes every modified user layer; the strategy-trading object goes before the
// trade object whose tables its columns borrow dictionaries from.
CConfigDocuments g_documents;
CQVConfigMgr g_quoteConfig(g_documents);
CTradeConfigObj g_tradeConfig;
CQVeQSConfigObj g_eqsConfig(g_documents, &g_tradeConfig, GetAppFolder());

}  // namespace

CConfigDocuments& ModuleDocuments() { return g_documents; }

CQVConfigMgr& ModuleQuoteConfig() { return g_quoteConfig; }

void* ServiceObject(CorvaneService service) {
    switch (service) {
    case CORVANE_SERVICE_QUOTE:
        return static_cast<IQVInterfaceMng*>(&g_quoteConfig);
    case CORVANE_SERVICE_TRADE:
        return static_cast<ITradeConfigObj*>(&g_tradeConfig);
    case CORVANE_SERVICE_EQS:
        return static_cast<IQVeQSConfigObj*>(&g_eqsConfig);
    case CORVANE_SERVICE_NONE:
    default:
        return nullptr;
    }
}
