// Which service object a name selects, in the table and through the plug-in loaded by the host.
#include <windows.h>

#include <gtest/gtest.h>

#include "HostBinding.h"
#include "ServiceNames.h"
#include "TestHost.h"

namespace corvanetest {
namespace {

// Null selects nothing. The empty string and every prefix of QuoteConfig, in any case, select
// quote, but longer or padded names do not. TradeConfigObj and CQVeQSConfigObj match only whole
// and in exact case.
TEST(ServiceNamesTest, SelectsTheServiceByTheRulesInOrder) {
    struct Case {
        const char* name;
        CorvaneService expected;
    } const cases[] = {
        {nullptr, CORVANE_SERVICE_NONE},
        {"", CORVANE_SERVICE_QUOTE},
        {"q", CORVANE_SERVICE_QUOTE},
        {"Quote", CORVANE_SERVICE_QUOTE},
        {"QuoteConfig", CORVANE_SERVICE_QUOTE},
        {"QUOTECONFIG", CORVANE_SERVICE_QUOTE},
        {"quoteconf", CORVANE_SERVICE_QUOTE},
        {"QuoteConfigX", CORVANE_SERVICE_NONE},
        {"QuoteConfig ", CORVANE_SERVICE_NONE},
        {"Quota", CORVANE_SERVICE_NONE},
        {"TradeConfigObj", CORVANE_SERVICE_TRADE},
        {"tradeconfigobj", CORVANE_SERVICE_NONE},
        {"TradeConfig", CORVANE_SERVICE_NONE},
        {"TradeConfigObjX", CORVANE_SERVICE_NONE},
        {"CQVeQSConfigObj", CORVANE_SERVICE_EQS},
        {"CQVEQSCONFIGOBJ", CORVANE_SERVICE_NONE},
        {"CQVeQSConfig", CORVANE_SERVICE_NONE},
        {"CLingvar", CORVANE_SERVICE_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectService(c.name), c.expected) << (c.name ? c.name : "(null)");
}

TEST(ServiceNamesTest, PluginHandsOutOneQuoteManagerForEveryMatchingName) {
    // Names go to the host as "Corvane.", then the service name. Every name that selects quote
    // gives the same pointer, whatever the parameter.
    void* manager = HostGetObject("Corvane.QuoteConfig", "");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(HostGetObject("Corvane.q", ""), manager);
    EXPECT_EQ(HostGetObject("Corvane.QUOTECONFIG", "any parameter"), manager);
    // With nothing after the dot the service name is the empty string, which selects quote as in
    // the table above.
    EXPECT_EQ(HostGetObject("Corvane.", ""), manager) << "the empty name is a prefix too";
    EXPECT_EQ(HostGetObject("Corvane.QuoteConfigX", ""), nullptr);
    EXPECT_EQ(HostGetObject("Corvane.tradeconfigobj", ""), nullptr);
    EXPECT_EQ(HostGetObject("Corvane.Unknown", ""), nullptr);
}

TEST(ServiceNamesTest, PluginExportAnswersNullForANullName) {
    HMODULE corvane = testhost::Plugins().GetModuleHandle("Corvane.dll");
    ASSERT_NE(corvane, nullptr);
    // The export is called directly with the __stdcall convention, bypassing the host.
    typedef void*(__stdcall * GetServiceObjectProc)(const char*, const char*);
    GetServiceObjectProc getServiceObject =
        reinterpret_cast<GetServiceObjectProc>(reinterpret_cast<void*>(GetProcAddress(corvane, "GetServiceObject")));
    ASSERT_NE(getServiceObject, nullptr);
    // A null name gives null. A non-null name works with a null param.
    EXPECT_EQ(getServiceObject(nullptr, nullptr), nullptr);
    EXPECT_NE(getServiceObject("QuoteConfig", nullptr), nullptr) << "param is not read";
}

}  // namespace
}  // namespace corvanetest
