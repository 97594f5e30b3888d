// Chart settings: the multi-day line, cost-distribution data, drawing-tool graphs and memos in
// the user layer of config\TechKLine.xml (each write saved at once), and the pane layout of
// config\KLinePositionLayout.xml.
#include <gtest/gtest.h>

#include "FakeResources.h"
#include "LingvarIds.h"
#include "corvane/IQVMemoData.h"
#include "corvane/IQvKLine.h"
#include "corvane_fixture.h"
#include "quote_fixture.h"

namespace corvanetest {
namespace {

const char kTechKLine[] =
    "<root><MultiDayLine type=\"1\"><Param type=\"1\" value=\"10\" max_value=\"1000\"/>"
    "<Param type=\"2\" value=\"2\" max_value=\"0\"/></MultiDayLine>"
    "<GraphData><Graph graph_name=\"线段\" graph_name_self=\"我的线\" graph_id=\"g1\"><Param name=\"颜色\" value=\"red\"/>"
    "<Param name=\"\" value=\"x\"/></Graph><Graph graph_name=\"\" graph_id=\"g2\"/></GraphData>"
    "<MemoData><CommentList><Comment name=\"机构买入\"/><Comment name=\"值得关注\"/><Comment name=\"\"/></CommentList>"
    "<Memo><MemoItem id=\"m1\" expression_num=\"1\" time=\"t1\" code_type=\"4352\" code=\"600000\" price=\"9.9\" "
    "profit=\"1\" memo_value=\"v\" main_memo=\"第一\"/><MemoItem id=\"m1\" main_memo=\"第二\"/></Memo></MemoData>"
    "<CostData><HuoYanShanData><Day value=\"5\"/><Day value=\"\"/></HuoYanShanData><HuoYueDuData/>"
    "<SetData><Param value=\"1\"/><Param value=\"2\"/></SetData></CostData></root>";

CStringArray Texts(std::initializer_list<const char*> texts) {
    CStringArray array;
    for (const char* text : texts) array.Add(text);
    return array;
}

std::string Joined(const CStringArray& texts) {
    std::string joined;
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) joined += std::string(i ? "," : "") + texts[i].GetString();
    return joined;
}

class QuoteKLineTest : public QuoteConfigTest {
protected:
    QuoteKLineTest() { WriteXml("config\\TechKLine.xml", kTechKLine); }
    std::string UserFile(const char* name = "config\\TechKLineUser.xml") {
        CConfigBase saved;
        saved.Load(0, "", (scratch.Path() + name).c_str());
        return Outline(saved.userDoc.RootElement());
    }
};

// A set that changes nothing is not written at all, and once anything changes the whole
// MultiDayLine goes into the user file and is saved straight away.
TEST_F(QuoteKLineTest, TheMultiDayLineIsWrittenOnlyWhenItChanges) {
    IQvKLineTab* tab = Manager().GetKLineTab();
    // Type 1 with value 10 repeats the shipped line exactly, so the first call is a no-op; type 7
    // has no Param in the shipped line, so the second call is ignored too and no user file
    // appears.
    const int sameType = 1, sameValue = 10, noType = 7, newValue = 20;
    tab->SetMultiDayLine(&sameType, &sameValue);
    tab->SetMultiDayLine(&noType, &newValue);
    EXPECT_FALSE(Exists("config\\TechKLineUser.xml"));
    short asked = 7;
    int value = 0, maxValue = 0;
    // Asking for type 7 still fails, so the ignored call did not add a parameter of that type.
    EXPECT_FALSE(tab->GetMultiDayLineParam(&asked, &value, &maxValue));

    // Type 2 exists with value 2, so value 20 is a real change: the line's type becomes 2 and that
    // parameter's value is replaced.
    const int two = 2;
    tab->SetMultiDayLine(&two, &newValue);
    EXPECT_TRUE(Exists("config\\TechKLineUser.xml")) << "saved at once";
    int type = 0;
    tab->GetMultiDayLine(&type, &value);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(value, 20);
    const std::string written = UserFile();
    // The outline starts with the MultiDayLine element, whose type now reads 2, and the untouched
    // type 1 parameter is copied across with its max_value of 1000.
    EXPECT_EQ(written.find("MultiDayLine[type=2]("), 0u) << written;
    EXPECT_NE(written.find("Param[type=2,value=20,max_value=0]"), std::string::npos);
    EXPECT_NE(written.find("Param[type=1,value=10,max_value=1000]"), std::string::npos);

    // Switching back to type 1 replaces only its value, 10 to 11; its max_value of 1000 is kept.
    const int one = 1, eleven = 11;
    tab->SetMultiDayLine(&one, &eleven);
    const std::string again = UserFile();
    EXPECT_EQ(again.find("MultiDayLine[type=1]("), 0u);
    EXPECT_NE(again.find("Param[type=1,value=11,max_value=1000]"), std::string::npos);
}

// The value set is written where the next run reads it: a parameter of a type stands for its
// 16-bit type, and a later one of the same type replaces an earlier one.
TEST_F(QuoteKLineTest, AMultiDayLineSetInTheUserFileLastsAfterARestart) {
    // Each user file holds a MultiDayLine with one oddity: the type 2 parameter twice, or a type
    // of 65538, which cut to 16 bits is 2 (65538 = 0x10002).
    struct Case {
        const char* what;
        const char* userFile;
    } const cases[] = {
        {"the type twice", "<root><MultiDayLine type=\"1\"><Param type=\"1\" value=\"10\" max_value=\"1000\"/>"
                           "<Param type=\"2\" value=\"2\" max_value=\"0\"/><Param type=\"2\" value=\"4\" max_value=\"0\"/>"
                           "</MultiDayLine></root>"},
        {"a type past 16 bits", "<root><MultiDayLine type=\"1\"><Param type=\"1\" value=\"10\" max_value=\"1000\"/>"
                                "<Param type=\"65538\" value=\"3\" max_value=\"9\"/></MultiDayLine></root>"},
    };
    // Each case loads its file, sets type 2 to 30, then reloads, so the checks read back what the
    // write left on disk.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        WriteXml("config\\TechKLineUser.xml", test.userFile);
        // Reloading before the set makes the manager read this case's user file, not state left by
        // the previous case.
        Reload();
        const int two = 2, thirty = 30;
        Manager().GetKLineTab()->SetMultiDayLine(&two, &thirty);
        Reload();
        int type = 0, value = 0;
        Manager().GetKLineTab()->GetMultiDayLine(&type, &value);
        EXPECT_EQ(type, 2);
        EXPECT_EQ(value, 30);
        const short asked = 1;
        int maxValue = 0;
        // The type 1 parameter must still report 10 after type 2 was rewritten.
        EXPECT_TRUE(Manager().GetKLineTab()->GetMultiDayLineParam(&asked, &value, &maxValue));
        EXPECT_EQ(value, 10) << "the other type untouched";
    }
}

// Each write to the cost data replaces the stored lists exactly, whether the new lists are shorter
// or longer.
TEST_F(QuoteKLineTest, CostDataIsWrittenExactlyAsGiven) {
    IQVCostData* cost = Manager().GetCostData();
    CArray<int> hys, hyd;
    CStringArray set;
    // The count follows the number of set values (two shipped, four or two written below); of the
    // shipped days "5" and "", only 5 is returned.
    EXPECT_EQ(cost->GetCostData(&hys, &hyd, &set), 2);
    EXPECT_EQ(hys.GetSize(), 1) << "an empty value is skipped";

    // Days 3 and 6 are written into both day lists below.
    CArray<int> days;
    days.Add(3);
    days.Add(6);
    CStringArray four = Texts({"a", "b", "c", "d"});
    // Writing four set values and then two returns 4 and then 2.
    EXPECT_EQ(cost->SetCostData(&days, &days, &four), 4);
    CStringArray two = Texts({"x", "y"});
    EXPECT_EQ(cost->SetCostData(&days, &days, &two), 2);
    // After the shorter write the file holds only x and y, so the earlier four-item list is
    // replaced, not merged.
    EXPECT_EQ(UserFile(), "CostData(HuoYanShanData(Day[value=3] Day[value=6]) HuoYueDuData(Day[value=3] Day[value=6]) "
                          "SetData(Param[value=x] Param[value=y]))");
    CStringArray back;
    CArray<int> none;
    // The same empty array takes both day lists, since only the set list is checked here.
    EXPECT_EQ(cost->GetCostData(&none, &none, &back), 2);
    EXPECT_EQ(Joined(back), "x,y") << "nothing left over from the longer list";
    EXPECT_EQ(cost->SetCostData(&days, &days, &four), 4);
    CStringArray all;
    cost->GetCostData(&none, &none, &all);
    EXPECT_EQ(Joined(all), "a,b,c,d") << "nothing dropped from the longer list";
}

// Drawing-tool graphs can be listed, have their parameters read, be added and be cleared, all in
// the user layer.
TEST_F(QuoteKLineTest, GraphsAreListedAddedAndCleared) {
    IQVKLineDrawToolGraph* graphs = Manager().GetKLineDrawToolGraph();
    CStringArray names, selfNames, ids;
    // Only g1 is listed; g2 has an empty graph_name and is not counted.
    EXPECT_EQ(graphs->GetGraphs(&names, &selfNames, &ids), 1);
    EXPECT_EQ(Joined(selfNames), "我的线");
    CStringArray paramNames, paramValues;
    // g1 has two Params, but the one with an empty name is not returned, giving 1.
    EXPECT_EQ(graphs->GetGraphParams("g1", &paramNames, &paramValues), 1);
    // An id built from quote, bracket and path characters is compared as a plain value, so it
    // matches no graph.
    EXPECT_EQ(graphs->GetGraphParams("g1\"]|//*[\"", &paramNames, &paramValues), 0);

    // Two names but one value: the written graph gets a single Param pairing the first name with
    // 1, and the second name is dropped.
    CStringArray newNames = Texts({"宽", "高"}), newValues = Texts({"1"});
    EXPECT_TRUE(graphs->AddGraph("矩形", "框", "g'3", &newNames, &newValues));
    EXPECT_EQ(UserFile(), "GraphData(Graph[graph_name=矩形,graph_name_self=框,graph_id=g'3](Param[name=宽,value=1]))");
    CStringArray found, values;
    EXPECT_EQ(graphs->GetGraphParams("g'3", &found, &values), 1) << "an id with a quote is found as a value";
    // Clearing returns 0 and leaves an empty GraphData element in the user file.
    EXPECT_EQ(graphs->ClearGraphs(), 0);
    EXPECT_EQ(UserFile(), "GraphData");
}

// Removing a comment word writes the list the user saw, minus that word, into the user file.
TEST_F(QuoteKLineTest, CommentWordsStartFromWhatTheUserSaw) {
    IQVMemoData* memo = Manager().GetMemoData();
    // FALSE removes a word. The user file then keeps only the other non-empty word; the shipped
    // empty name is not carried over.
    EXPECT_TRUE(memo->SetComment("机构买入", FALSE));
    EXPECT_EQ(UserFile(), "MemoData(CommentList(Comment[name=值得关注]))");
    // TRUE adds the word after the words already kept.
    EXPECT_TRUE(memo->SetComment("新词", TRUE));
    CStringArray words;
    EXPECT_EQ(memo->GetComments(&words), 2);
    EXPECT_EQ(Joined(words), "值得关注,新词");
    // A word containing quote and path characters is matched as a plain value: nothing matches, so
    // both words stay.
    EXPECT_TRUE(memo->SetComment("值得关注\"] | //*[\"", FALSE));
    CStringArray kept;
    EXPECT_EQ(memo->GetComments(&kept), 2) << "the word is a value: nothing matches, nothing goes";
}

// Memos are looked up by id, and clearing them works only on the user layer.
TEST_F(QuoteKLineTest, MemosAreFoundByIdAndClearedFromTheUserLayer) {
    IQVMemoData* memo = Manager().GetMemoData();
    CStringArray values;
    // Eight values come back for m1, with main_memo at index 7; of the two items sharing m1, the
    // first in document order is used.
    EXPECT_EQ(memo->GetMemoItem("m1", &values), 8);
    EXPECT_EQ(values[7], "第一") << "the first memo of that id";
    CStringArray injected;
    // An id holding quotes and an or-clause is taken as a plain value and finds nothing.
    EXPECT_EQ(memo->GetMemoItem("x' or '1'='1", &injected), 0);
    CStringArray eight = Texts({"m2", "1", "2", "3", "4", "5", "6", "7"});
    // Eight values are one short of a full item (id, seven fields, memo text), so 0 is returned
    // and no file is written.
    EXPECT_EQ(memo->AddMemoItem(&eight), 0);
    EXPECT_FALSE(Exists("config\\TechKLineUser.xml")) << "eight values write nothing";

    // With no user MemoData to clear, the shipped items still show, and both m1 items are counted,
    // giving 2.
    EXPECT_EQ(memo->ClearMemos(), 0);
    CStringArray ids;
    EXPECT_EQ(memo->GetMemoIds(&ids), 2) << "the user layer has no MemoData yet";
    CStringArray nine = Texts({"m3", "1", "2", "3", "4", "5", "6", "7", "备注"});
    // Nine values add one item to the user layer, and only that item's id is then listed.
    memo->AddMemoItem(&nine);
    CStringArray after;
    EXPECT_EQ(memo->GetMemoIds(&after), 1);
    EXPECT_EQ(after[0], "m3");
    // Once the user layer's memos are cleared, no ids are listed, not even the shipped ones.
    memo->ClearMemos();
    CStringArray none;
    EXPECT_EQ(memo->GetMemoIds(&none), 0);
}

// The pane layout written for a K-line type is read back group by group, each group followed by
// its ratio.
TEST_F(QuoteKLineTest, PanesAreReadBackAsTheyWereWritten) {
    IQVKLinePosition* panes = Manager().GetKLinePosition();
    CStringArray first = Texts({"A", "B"}), second = Texts({"C"});
    // For type 2, these calls write items A and B, a POSCTROL ratio item, item C and a second
    // ratio item, in that order. The call for type 5 leaves no element for that type in the file.
    panes->SetPaneItems(2, &first, TRUE, FALSE);
    panes->AddPaneRatio(2, 0.6f);
    panes->SetPaneItems(2, &second, FALSE, FALSE);
    panes->AddPaneRatio(2, 0.33333f);
    panes->SetPaneItems(2, nullptr, FALSE, TRUE);
    panes->SetPaneItems(5, &first, TRUE, TRUE);
    // Ratios are stored with three decimals, so 0.33333 is written as 0.333.
    EXPECT_EQ(UserFile("config\\KLinePositionLayout.xml"),
              "KLine[type=2](Item[name=A] Item[name=B] Item[name=POSCTROL,ratio=0.600] Item[name=C] "
              "Item[name=POSCTROL,ratio=0.333])");

    CStringArray pane;
    // TRUE starts again at the first group (A and B, so 2), and GetPaneRatio then gives the ratio
    // stored after that group, 0.6.
    EXPECT_EQ(panes->GetPaneItems(2, &pane, TRUE), 2);
    EXPECT_FLOAT_EQ(panes->GetPaneRatio(2), 0.6f);
    CStringArray next;
    // FALSE moves to the next group: C, with ratio 0.333.
    EXPECT_EQ(panes->GetPaneItems(2, &next, FALSE), 1);
    EXPECT_EQ(next[0], "C");
    EXPECT_FLOAT_EQ(panes->GetPaneRatio(2), 0.333f);
    CStringArray rest;
    // Past the last group, no items come back and the ratio is 0.
    EXPECT_EQ(panes->GetPaneItems(2, &rest, FALSE), 0);
    EXPECT_FLOAT_EQ(panes->GetPaneRatio(2), 0.0f);
    CStringArray intraday;
    // Type 1 has no layout, so it reads no items.
    EXPECT_EQ(panes->GetPaneItems(1, &intraday, TRUE), 0);
}

}  // namespace
}  // namespace corvanetest
