// The plug-in's service names reach the trade and strategy-trading objects through the host.
#include <gtest/gtest.h>

#include "HostBinding.h"
#include "TestHost.h"
#include "corvane/IQVeQSConfigObj.h"
#include "corvane/ITradeConfigObj.h"

namespace tradetest {
namespace {

TEST(ServiceObjectsTest, TradeAndStrategyNamesAnswerWithTheirStaticObjects) {
    // Names are matched case-sensitively, and repeated lookups return the same pointer.
    void* trade = HostGetObject("Corvane.TradeConfigObj", "");
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(HostGetObject("Corvane.TradeConfigObj", ""), trade);
    EXPECT_EQ(HostGetObject("Corvane.tradeconfigobj", ""), nullptr);

    IQVeQSConfigObj* eqs = static_cast<IQVeQSConfigObj*>(HostGetObject("Corvane.CQVeQSConfigObj", ""));
    ASSERT_NE(eqs, nullptr);
    EXPECT_EQ(HostGetObject("Corvane.cqveqsconfigobj", ""), nullptr);
    // Calls made after Release still work, because the object stays in place.
    eqs->Release();  // does nothing
    IeQSTradeFeeCfg* fees = eqs->GetTradeFeeCfg();
    ASSERT_NE(fees, nullptr);
    EXPECT_EQ(eqs->GetTradeFeeCfg(), fees);
    EXPECT_NE(eqs->GetStrategyDLLInfo(), nullptr);

    // The config folder exists before GetSwitchConfig is called.
    CreateDirectoryA((testhost::Folder() + "config").c_str(), nullptr);  // the plug-in's program folder
    static_cast<ITradeConfigObj*>(trade)->Release();  // does nothing
    EXPECT_NE(static_cast<ITradeConfigObj*>(trade)->GetSwitchConfig(), nullptr)
        << "the defaults come from the trade-side text module beside the host";
}

}  // namespace
}  // namespace tradetest
