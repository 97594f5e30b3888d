// Configuration documents nested past any real one, wherever the module takes them from: each is
// refused before the parser recurses into it, on a worker thread as on the window's, and its
// reader takes the way it has for a document that does not load.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include <testsupport/DeepXml.h>
#include <testsupport/ScratchFolder.h>

#include "FakeResources.h"
#include "LingvarIds.h"
#include "TradeConfigObj.h"
#include "corvane/IQvSystemSettings.h"
#include "corvane_fixture.h"
#include "parameter_names.h"
#include "quote_fixture.h"

namespace corvanetest {
namespace {

using testsupport::Nesting;

// What the quote settings answer for a setting no layer has.
const int kUnset = 0x7fffffff;

// The deep chain comes before the one setting read, so only a whole read finds it.
const char kSystemDocument[] = "<root>{deep}<QvSystem><SupportHK value=\"7\"/></QvSystem></root>";

class ConfigDepthTest : public QuoteConfigTest {};

// The built-in text is not taken (its buffer is given back), the system file is not read and left
// alone, the user file is damaged: kept aside, with an empty user layer in its place.
TEST_F(ConfigDepthTest, ALayerNestedPastAnyRealOneIsNotReadAndNoFileIsLost) {
    struct Layer {
        const char* what;
        const char* file;    // "" for the built-in text of the resource module
        const char* keptAs;  // where a refused file is moved; "" when it stays where it is
    } const layers[] = {
        {"built-in text", "", ""},
        {"system file", "config\\QvSystem.xml", ""},
        {"user file", "config\\QvSystemUser.xml", "config\\QvSystemUser.xml.damaged"},
    };
    for (const Nesting& nesting : testsupport::NestingCases()) {
        const std::string text = testsupport::NestedXml(Xml(kSystemDocument), 1, nesting.levels);
        for (const Layer& layer : layers) {
            const std::string trace = std::string(layer.what) + ", " + std::to_string(nesting.levels) + " levels";
            testsupport::OnWorkerThenHere([&] {
                const int handedOut = HandedOutBuiltinBuffers();
                if (*layer.file)
                    scratch.WriteFile(layer.file, text);
                else
                    SetBuiltinXml(IDR_XML_SYSTEM, text);
                Reload();
                EXPECT_EQ(Manager().GetQuoteSysCfg()->GetSupportHK(), nesting.loads ? 7 : kUnset) << trace;
                Unload();
                if (*layer.file) {
                    const bool keptAside = *layer.keptAs && !nesting.loads;
                    const std::string kept = keptAside ? layer.keptAs : layer.file;
                    EXPECT_TRUE(ReadFile(kept) == text) << trace << ": " << kept << " holds the file as it was";
                    EXPECT_EQ(Exists(layer.file), !keptAside) << trace << ": nothing is saved in its place";
                    DeleteFileA((scratch.Path() + kept).c_str());
                } else {
                    EXPECT_GT(HandedOutBuiltinBuffers(), handedOut) << trace;
                    EXPECT_EQ(OutstandingBuiltinBuffers(), 0) << trace << ": the text is given back";
                    RemoveBuiltinXml(IDR_XML_SYSTEM);
                }
            });
        }
    }
}

// The trade defaults, handed over as text by the trade-side text module: a text nested too deeply
// is not taken and its buffer is given back; without defaults no account configuration is served.
TEST(TradeDefaultsDepthTest, DefaultsNestedPastAnyRealOnesAreNotTakenAndTheirTextIsGivenBack) {
    const UINT kDefaults = 4009;
    const char kDefaultsDocument[] =
        "<root>{deep}<DefaultConfig><DefaultReqData><Item Name=\"op_branch_no\"/></DefaultReqData></DefaultConfig></root>";
    testsupport::ScratchFolder scratch("trade-depth");
    scratch.MakeFolder("config");
    for (const Nesting& nesting : testsupport::NestingCases()) {
        SetTradeSideXml(kDefaults, testsupport::NestedXml(Xml(kDefaultsDocument), 1, nesting.levels));
        testsupport::OnWorkerThenHere([&] {
            const int handedOut = HandedOutTradeSideBuffers();
            CTradeConfigObj trade(scratch.Path().c_str());
            ICCommParamList* account = trade.GetAccountConfig("3", "42");
            EXPECT_EQ(account != nullptr, nesting.loads) << nesting.levels;
            if (account) {
                EXPECT_EQ(FirstItemName(account->GetParam("DefaultReqData", "")), "op_branch_no");
                account->Release();
            }
            EXPECT_EQ(HandedOutTradeSideBuffers(), handedOut + 1) << nesting.levels;
            EXPECT_EQ(OutstandingTradeSideBuffers(), 0) << nesting.levels << ": the text is given back";
        });
    }
    RemoveTradeSideXml(kDefaults);
}

}  // namespace
}  // namespace corvanetest
