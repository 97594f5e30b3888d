// Configuration documents deeper or wider than any real one, wherever the module takes them from:
// each is refused before the parser sees it, on a worker thread as on the window's, and its reader
// takes the way it has for a document that does not load.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include <testsupport/OutsizedXml.h>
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

using testsupport::Outsized;

// What the quote settings answer for a setting no layer has.
const int kUnset = 0x7fffffff;

// The deep chain comes before the one setting read, so only a whole read finds it.
const char kSystemDocument[] = "<root>{deep}<QvSystem><SupportHK value=\"7\"/></QvSystem></root>";

class ConfigDepthTest : public QuoteConfigTest {};

// The built-in text is not taken (its buffer is given back), the system file is not read and left
// alone, the user file is damaged: kept aside, with an empty user layer in its place.
TEST_F(ConfigDepthTest, ALayerDeeperOrWiderThanAnyRealOneIsNotReadAndNoFileIsLost) {
    struct Layer {
        const char* what;
        const char* file;    // "" for the built-in text of the resource module
        const char* keptAs;  // where a refused file is moved; "" when it stays where it is
    } const layers[] = {
        {"built-in text", "", ""},
        {"system file", "config\\QvSystem.xml", ""},
        {"user file", "config\\QvSystemUser.xml", "config\\QvSystemUser.xml.damaged"},
    };
    for (const Outsized& outsized : testsupport::OutsizedCases()) {
        const std::string text = testsupport::OutsizedXml(Xml(kSystemDocument), 1, outsized);
        for (const Layer& layer : layers) {
            const std::string trace = std::string(layer.what) + ", " + outsized.What();
            testsupport::OnWorkerThenHere([&] {
                const int handedOut = HandedOutBuiltinBuffers();
                if (*layer.file)
                    scratch.WriteFile(layer.file, text);
                else
                    SetBuiltinXml(IDR_XML_SYSTEM, text);
                Reload();
                EXPECT_EQ(Manager().GetQuoteSysCfg()->GetSupportHK(), outsized.loads ? 7 : kUnset) << trace;
                Unload();
                if (*layer.file) {
                    const bool keptAside = *layer.keptAs && !outsized.loads;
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
// or too wide is not taken and its buffer is given back; without defaults no account configuration
// is served.
TEST(TradeDefaultsDepthTest, DefaultsDeeperOrWiderThanAnyRealOnesAreNotTakenAndTheirTextIsGivenBack) {
    const UINT kDefaults = 4009;
    const char kDefaultsDocument[] =
        "<root>{deep}<DefaultConfig><DefaultReqData><Item Name=\"op_branch_no\"/></DefaultReqData></DefaultConfig></root>";
    testsupport::ScratchFolder scratch("trade-depth");
    scratch.MakeFolder("config");
    for (const Outsized& outsized : testsupport::OutsizedCases()) {
        SetTradeSideXml(kDefaults, testsupport::OutsizedXml(Xml(kDefaultsDocument), 1, outsized));
        testsupport::OnWorkerThenHere([&] {
            const int handedOut = HandedOutTradeSideBuffers();
            CTradeConfigObj trade(scratch.Path().c_str());
            ICCommParamList* account = trade.GetAccountConfig("3", "42");
            EXPECT_EQ(account != nullptr, outsized.loads) << outsized.What();
            if (account) {
                EXPECT_EQ(FirstItemName(account->GetParam("DefaultReqData", "")), "op_branch_no");
                account->Release();
            }
            EXPECT_EQ(HandedOutTradeSideBuffers(), handedOut + 1) << outsized.What();
            EXPECT_EQ(OutstandingTradeSideBuffers(), 0) << outsized.What() << ": the text is given back";
        });
    }
    RemoveTradeSideXml(kDefaults);
}

}  // namespace
}  // namespace corvanetest
