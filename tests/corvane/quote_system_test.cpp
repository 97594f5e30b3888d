// The readers of config\QvSystem.xml, the status bar lists and the news items of
// Setting\dynnews.ini.
#include <gtest/gtest.h>

#include "corvane/IQvScrollNews.h"
#include "corvane/IQvSystemSettings.h"
#include "corvane_fixture.h"
#include "quote_fixture.h"

namespace corvanetest {
namespace {

const char kSystem[] =
    "<root><Miscellany><Lead><stock code=\"12345678\" codeType=\"70000\"/></Lead><ServerUpdateDate/></Miscellany>"
    "<ScrollNews><Status><ShowThirdIndex value=\"1\"/><stockUserInfo><FirstList><stock code=\"1A0001\" codeType=\"4352\"/>"
    "</FirstList><SecondList><stock code=\"2A01\" codeType=\"4608\"/></SecondList><ThirdList><stock code=\"399005\" "
    "codeType=\"4608\"/></ThirdList></stockUserInfo></Status></ScrollNews></root>";

// Joins the strings with a comma before each one except the first, so an empty array gives "" and
// empty entries still add their comma: {"a", "", ""} gives "a,,".
std::string Joined(const CStringArray& texts) {
    std::string joined;
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) joined += std::string(i ? "," : "") + texts[i].GetString();
    return joined;
}

class QuoteSystemTest : public QuoteConfigTest {
protected:
    QuoteSystemTest() { WriteXml("config\\QvSystem.xml", kSystem); }
    // Loads QvSystemUser.xml on its own into a fresh CConfigBase and outlines its user document,
    // so the result shows only what was written to the user layer and nothing from kSystem.
    std::string UserFile() {
        CConfigBase saved;
        saved.Load(0, "", (scratch.Path() + "config\\QvSystemUser.xml").c_str());
        return Outline(saved.userDoc.RootElement());
    }
};

TEST_F(QuoteSystemTest, LeadSecuritiesKeepSixCharactersAndSixteenBits) {
    CArray<CodeInfo, CodeInfo&> lead;
    // The lead stock's eight-character code comes back cut to six characters, and its codeType
    // comes back cut to 16 bits: 70000 % 65536 = 4464.
    ASSERT_EQ(Manager().GetMiscellanyCfg()->GetLeadStocks(&lead), 1);
    EXPECT_EQ(std::string(lead[0].code, 6), "123456");
    EXPECT_EQ(lead[0].codeType, 70000 % 65536);
    // None of these settings is in kSystem: GetSupportWP gives 0x7fffffff, GetHighlight fails and
    // leaves times at -1, and GetIndexCount gives -1.
    EXPECT_EQ(Manager().GetQuoteSysCfg()->GetSupportWP(), 0x7fffffff);
    int times = -1;
    EXPECT_FALSE(Manager().GetGraphCfg()->GetHighlight(&times, nullptr));
    EXPECT_EQ(times, -1);
    EXPECT_EQ(Manager().GetDataCacheCfg()->GetIndexCount(16), -1);
}

TEST_F(QuoteSystemTest, UpdateDatesGoIntoOneServerEntryPerType) {
    IQvMiscellany* misc = Manager().GetMiscellanyCfg();
    CString date;
    EXPECT_FALSE(misc->GetServerUpdateDate("quote", "day", date));
    // The day and min dates of one type end up as two attributes of a single server element, as
    // the expected outline shows.
    EXPECT_TRUE(misc->SetServerUpdateDate("quote", "day", "20261214"));
    EXPECT_TRUE(misc->SetServerUpdateDate("quote", "min", "0930"));
    // A type holding quotes and XPath syntax is stored word for word as the type attribute of a
    // second server element. It matches no other element.
    EXPECT_TRUE(misc->SetServerUpdateDate("x\"]|//*[\"", "day", "1"));
    // An attribute name with spaces is refused.
    EXPECT_FALSE(misc->SetServerUpdateDate("quote", "not a name", "1"));
    EXPECT_TRUE(misc->GetServerUpdateDate("quote", "min", date));
    EXPECT_EQ(date, "0930");
    EXPECT_TRUE(misc->Save());
    EXPECT_EQ(UserFile(),
              "Miscellany(ServerUpdateDate(server[type=quote,day=20261214,min=0930] server[type=x\"]|//*[\",day=1]))");
}

TEST_F(QuoteSystemTest, StatusListsAreReplacedInTheUserFile) {
    IQvScrollNews* news = Manager().GetScrollNews();
    CStringArray pairs;
    pairs.Add("600000");
    pairs.Add("4353");
    pairs.Add("000001");
    pairs.Add("4609");
    pairs.Add("odd");
    // Entries are read as code, codeType pairs, so the unpaired "odd" is dropped. Five entries
    // give two stocks, and GetSecondList then returns four strings.
    EXPECT_TRUE(news->SetSecondList(&pairs));
    CStringArray empty;
    EXPECT_TRUE(news->SetThirdList(&empty));
    EXPECT_FALSE(news->SetFourthList(&pairs)) << "no layer has a fourth list";
    EXPECT_TRUE(news->SetShowThirdIndex(0));
    // SetClickWay fails with this configuration, and nothing of it reaches the user file below.
    EXPECT_FALSE(news->SetClickWay(1));
    CStringArray second, third, fourth;
    EXPECT_EQ(news->GetSecondList(&second), 4);
    EXPECT_EQ(Joined(second), "600000,4353,000001,4609");
    // An empty list counts 0. A list that no layer holds counts -1.
    EXPECT_EQ(news->GetThirdList(&third), 0);
    EXPECT_EQ(news->GetFourthList(&fourth), -1);
    EXPECT_EQ(news->GetShowThirdIndex(), 0);
    // Unload writes the user file. Only the lists that were set appear in it: SecondList is
    // replaced, ThirdList is kept as an empty element, and the unchanged FirstList is left out.
    Unload();
    EXPECT_EQ(UserFile(),
              "ScrollNews(Status(stockUserInfo(SecondList(stock[code=600000,codeType=4353] stock[code=000001,codeType=4609]) "
              "ThirdList) ShowThirdIndex[value=0]))");
}

TEST_F(QuoteSystemTest, NewsItemsComeFromTheIniFileInFileOrder) {
    CStringArray none;
    // Without Setting\dynnews.ini the array stays empty.
    Manager().GetScrollNews()->GetDynNews(&none);
    EXPECT_EQ(none.GetSize(), 0);
    // Two sections, where the second has only a Title.
    scratch.WriteFile("Setting\\dynnews.ini",
                      "[第一条]\r\nTitle=标题一\r\nContent=内容\r\nurl=http://a/\r\n[2]\r\nTitle=标题二\r\n");
    CStringArray items;
    Manager().GetScrollNews()->GetDynNews(&items);
    // Each section adds three entries, Title, Content and url, in file order, and a missing key
    // adds an empty string. That is why the result has two trailing commas. Section names do not
    // appear.
    EXPECT_EQ(Joined(items), "标题一,内容,http://a/,标题二,,");
}

}  // namespace
}  // namespace corvanetest
