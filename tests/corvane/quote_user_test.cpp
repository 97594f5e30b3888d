// The user-only files (stock-selection settings, code marks) and the dock groups.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "corvane/IQvDockMng.h"
#include "corvane/IQvFormualCfg.h"
#include "corvane/IQvUserDataCfg.h"
#include "corvane_fixture.h"
#include "quote_fixture.h"

namespace corvanetest {
namespace {

// Zeroes code before copying, so every byte after the terminator is zero. The caller's code,
// terminator included, must fit in mark.code.
QvCodeMark Mark(const char* code, int type, const char* text = "") {
    QvCodeMark mark;
    mark.type = type;
    memset(mark.code, 0, sizeof mark.code);
    strcpy(mark.code, code);
    mark.text = text;
    return mark;
}

class QuoteUserTest : public QuoteConfigTest {
protected:
    // Loads the named file alone as the user document and outlines it, so only what was written to
    // that file shows.
    std::string Saved(const char* name) {
        CConfigBase saved;
        saved.Load(0, "", (scratch.Path() + name).c_str());
        return Outline(saved.userDoc.RootElement());
    }
};

TEST_F(QuoteUserTest, FormulaSettingsNeedTheirElementsInTheFile) {
    IQvFormualCfg* formula = Manager().GetFormulaCfg();
    // Without config\formula.xml, GetTime gives "" and GetOption gives 0x7fffffff. Both setters
    // fail, and Unload creates no file.
    EXPECT_EQ(formula->GetTime(), "");
    EXPECT_EQ(formula->GetOption(), 0x7fffffff);
    EXPECT_FALSE(formula->SetOption(5));
    EXPECT_FALSE(formula->SetTime("20261214"));
    Unload();
    EXPECT_FALSE(Exists("config\\formula.xml"));

    // Once selectstock holds its elements, reads give their values and SetOption can change the
    // existing option element.
    WriteXml("config\\formula.xml",
             "<root><selectstock><time value=\"t\"/><stockrange value=\"全部\"/><option value=\"3\"/></selectstock></root>");
    Reload();
    formula = Manager().GetFormulaCfg();
    EXPECT_EQ(formula->GetOption(), 3);
    EXPECT_EQ(formula->GetStockRange(), "全部");
    EXPECT_TRUE(formula->SetOption(5));
    EXPECT_TRUE(formula->Save());
    // The saved file keeps the elements in their order and carries only the new option value.
    EXPECT_EQ(Saved("config\\formula.xml"),
              "selectstock(time[value=t] stockrange[value=全部] option[value=5])");

    WriteXml("config\\formula.xml", "<root><selectstock><option/></selectstock></root>");
    Reload();
    // The default applies only when the element is missing. An option element without its value
    // attribute reads 0.
    EXPECT_EQ(Manager().GetFormulaCfg()->GetOption(), 0) << "the element without its value";
}

TEST_F(QuoteUserTest, MarksKeepTheLastOfTheSameKeyAndChangeInPlace) {
    // The first two marks share market 1101 and code 600000, and the later one (type 2) is the one
    // kept. A mark's key is its market followed by its code: "1101" + "600000".
    WriteXml("config\\QvCodeMarkUser.xml",
             "<root><mark market=\"1101\" code=\"600000\" type=\"1\"/><mark market=\"1101\" code=\"600000\" type=\"2\"/>"
             "<mark market=\"1201\" code=\"000001\" type=\"-1\">你好</mark></root>");
    IQvUserDataCfg* marks = Manager().GetUserDataCfg();
    QvCodeMark* first = marks->GetMark("1101600000");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->type, 2);
    ASSERT_NE(marks->GetMark("1201000001"), nullptr);
    // A mark's text is the element's text.
    EXPECT_EQ(marks->GetMark("1201000001")->text, "你好");

    // Setting a mark whose key already exists changes the stored record, so the pointer taken
    // before stays valid and shows the new values.
    const QvCodeMark changed = Mark("1101600000", -1, "注意");
    EXPECT_TRUE(marks->SetMark(&changed));
    EXPECT_EQ(marks->GetMark("1101600000"), first) << "the same record, changed";
    EXPECT_EQ(first->type, -1);
    EXPECT_EQ(first->text, "注意");
    // An unknown key gives nullptr, and a null mark is refused.
    EXPECT_EQ(marks->GetMark("nothing"), nullptr);
    EXPECT_FALSE(marks->SetMark(nullptr));
}

TEST_F(QuoteUserTest, ADeletionAloneReachesTheFileAtUnload) {
    WriteXml("config\\QvCodeMarkUser.xml",
             "<root><mark market=\"1101\" code=\"600000\" type=\"1\"/><mark market=\"1201\" code=\"000001\" type=\"2\"/>"
             "</root>");
    // A deletion alone counts as a change, so Unload rewrites the file with only the remaining
    // mark.
    EXPECT_TRUE(Manager().GetUserDataCfg()->DeleteMark("1101600000"));
    Unload();
    EXPECT_EQ(Saved("config\\QvCodeMarkUser.xml"), "mark[market=1201,code=000001,type=2]");
    Reload();
    EXPECT_EQ(Manager().GetUserDataCfg()->GetMark("1101600000"), nullptr) << "not back on the next run";
    ASSERT_NE(Manager().GetUserDataCfg()->GetMark("1201000001"), nullptr);

    // Deleting an unknown key still returns TRUE, but the file's bytes stay the same after Unload,
    // because nothing is rewritten.
    const std::string before = ReadFile("config\\QvCodeMarkUser.xml");
    EXPECT_TRUE(Manager().GetUserDataCfg()->DeleteMark("nothing"));
    Unload();
    EXPECT_EQ(ReadFile("config\\QvCodeMarkUser.xml"), before) << "deleting nothing changes nothing";
}

TEST_F(QuoteUserTest, TextAndBlockMarksComeBackAsTheyWereSet) {
    IQvUserDataCfg* marks = Manager().GetUserDataCfg();
    // A "block" prefix is split off as the market, leaving BK0001 as the code. "11010000001" has
    // eleven characters: market 1101 and a seven-character code.
    const QvCodeMark note = Mark("1201000001", -1, "你好");
    const QvCodeMark blockA = Mark("blockBK0001", 3);
    const QvCodeMark blockB = Mark("blockBK0002", 4);
    const QvCodeMark longer = Mark("11010000001", 5);
    marks->SetMark(&note);
    marks->SetMark(&blockA);
    marks->SetMark(&blockB);
    marks->SetMark(&longer);
    Unload();
    const std::string saved = Saved("config\\QvCodeMarkUser.xml");
    // find is used because the order of marks in the file is not checked. The whole saved outline
    // is printed on failure.
    EXPECT_NE(saved.find("mark[market=1201,code=000001,type=-1]"), std::string::npos) << saved;
    EXPECT_NE(saved.find("mark[market=block,code=BK0001,type=3]"), std::string::npos) << saved;
    EXPECT_NE(saved.find("mark[market=block,code=BK0002,type=4]"), std::string::npos) << saved;

    // Twice through a save and a load: nothing merges, nothing changes its kind.
    for (int round = 0; round < 2; ++round) {
        // Each round reads the file written at the end of the previous round, so the second round
        // checks a file that this code itself rewrote.
        Reload();
        marks = Manager().GetUserDataCfg();
        ASSERT_NE(marks->GetMark("1201000001"), nullptr);
        EXPECT_EQ(marks->GetMark("1201000001")->text, "你好");
        ASSERT_NE(marks->GetMark("blockBK0001"), nullptr) << round;
        ASSERT_NE(marks->GetMark("blockBK0002"), nullptr) << round;
        EXPECT_EQ(marks->GetMark("blockBK0002")->type, 4);
        ASSERT_NE(marks->GetMark("11010000001"), nullptr) << "a longer code keeps all its characters";
        // Save and then Unload leave the file as the next Reload will read it.
        marks->Save();
        Unload();
    }
}

TEST_F(QuoteUserTest, NotesComeBackExactlyAsTheyWereWritten) {
    // The notes cover leading, trailing and repeated blanks, tabs, XML special characters, "]]"
    // and "]]>" (which would end a CDATA section), LF and CRLF breaks, and notes made only of
    // white space.
    const char* const notes[] = {"  two  spaces\tand tab ", "   ", "末尾 ", " 开头", "多行\n  缩进", "<&>\"' 符号  ",
                                 "尾]] ", "你好", "one space", "一行\r\n二行", "a]]>b",
                                 // Lines of a multi-line edit end in CRLF; blanks after a break stay.
                                 "第一行\r\n  缩进", "  首 \r\n  \r\n尾  \r\n", "\r\n  缩进\r\n\r\n", "行]] \r\n ]]",
                                 // Nothing but white space that is no space.
                                 "\r\n", "\t", "\n"};
    IQvUserDataCfg* marks = Manager().GetUserDataCfg();
    for (size_t i = 0; i < sizeof notes / sizeof notes[0]; ++i) {
        // One key per note: i = 0 gives "1101600000", i = 1 gives "1101600001", and so on.
        const std::string code = "1101" + std::to_string(600000 + i);
        const QvCodeMark note = Mark(code.c_str(), -1, notes[i]);
        marks->SetMark(&note);
    }
    for (int round = 0; round < 2; ++round) {
        // The checks read the marks back after Reload, so Reload must carry the marks set above
        // into the file.
        Reload();
        marks = Manager().GetUserDataCfg();
        for (size_t i = 0; i < sizeof notes / sizeof notes[0]; ++i) {
            const std::string code = "1101" + std::to_string(600000 + i);
            const QvCodeMark* back = marks->GetMark(code.c_str());
            ASSERT_NE(back, nullptr) << code;
            // Compared byte for byte, including every CR, LF, tab and blank.
            EXPECT_EQ(std::string(back->text.GetString()), notes[i]) << "round " << round;
        }
        marks->Save();
    }
    Unload();
    // A note that any reader takes as it stands is written as plain text, as before.
    EXPECT_NE(ReadFile("config\\QvCodeMarkUser.xml").find(">你好</mark>"), std::string::npos);
}

TEST_F(QuoteUserTest, ANoteWithCrLfShowsItsLinesToAReaderThatKnowsNoMarkOfThem) {
    const QvCodeMark note = Mark("1101600000", -1, "第一行\r\n  缩进");
    Manager().GetUserDataCfg()->SetMark(&note);
    Unload();
    CConfigBase saved;
    saved.Load(0, "", (scratch.Path() + "config\\QvCodeMarkUser.xml").c_str());
    const TiXmlElement* mark = saved.userDoc.RootElement()->FirstChildElement("mark");
    ASSERT_NE(mark, nullptr);
    ASSERT_NE(mark->GetText(), nullptr);
    // A plain TinyXML reader sees LF line ends, while the mark reader gives the CRLF note back
    // unchanged (see the previous test). So the mark reader restores the CRs itself.
    EXPECT_STREQ(mark->GetText(), "第一行\n  缩进") << "the element's text is the note, each line ending in LF";
}

TEST_F(QuoteUserTest, NotesOfFilesWrittenEarlierReadAsBefore) {
    // Older file forms: a CDATA section with an LF, character references for CR LF, and plain text
    // with runs of blanks.
    WriteXml("config\\QvCodeMarkUser.xml",
             "<root><mark market=\"1101\" code=\"600000\" type=\"-1\"><![CDATA[多行\n  缩进]]></mark>"
             "<mark market=\"1101\" code=\"600001\" type=\"-1\">一行&#x0D;&#x0A;二行</mark>"
             "<mark market=\"1101\" code=\"600002\" type=\"-1\">  多个  空格 </mark></root>");
    IQvUserDataCfg* marks = Manager().GetUserDataCfg();
    const struct {
        const char* key;
        const char* note;
    } table[] = {{"1101600000", "多行\n  缩进"}, {"1101600001", "一行\r\n二行"}, {"1101600002", "多个 空格"}};
    for (const auto& row : table) {
        ASSERT_NE(marks->GetMark(row.key), nullptr) << row.key;
        EXPECT_STREQ(marks->GetMark(row.key)->text.GetString(), row.note) << row.key;
    }
}

// The shipped dock layer has one group of two windows. The first has id 1, ActiveGroup 2 and
// AccountKey k1. The second has no id and no AccountKey. DefaultGroup names the same group.
const char kDock[] =
    "<root><DockGroup name=\"交易\"><UserWnd name=\"持仓\" panelName=\"p1\" id=\"1\" ActiveGroup=\"2\" AccountKey=\"k1\"/>"
    "<UserWnd name=\"委托\" panelName=\"p2\" ActiveGroup=\"3\"/></DockGroup><DefaultGroup name=\"交易\"/></root>";

TEST_F(QuoteUserTest, DockGroupsAreReadThroughTheDefaultGroupAndWrittenToTheUserFile) {
    WriteXml("config\\DockManager.xml", kDock);
    IQvDockMng* dock = Manager().GetDockMng();
    // The dock methods take the window id through a pointer.
    const int one = 1, zero = 0, seven = 7, five = 5;
    // An empty group name means the group that DefaultGroup names.
    EXPECT_EQ(dock->GetActiveGroup(&one, ""), 2) << "the default group";
    EXPECT_EQ(dock->GetActiveGroup(&zero, "交易"), 3) << "a window without id is id 0";
    // An unknown window id reads ActiveGroup 0, and an unknown group reads an empty AccountKey.
    EXPECT_EQ(dock->GetActiveGroup(&seven, "交易"), 0);
    EXPECT_EQ(dock->GetAccountKey(&one, "没有"), "");
    CArray<DockWndInfo*> injected;
    // A group name holding quotes and XPath syntax matches no group.
    EXPECT_EQ(dock->GetGroupWindows("x\"] | //DockGroup[\"", &injected), 0) << "a name is a value, not an expression";
    // The change succeeds even though the user file has no such group yet, and the cached record
    // reads 5 at once.
    EXPECT_TRUE(dock->SetActiveGroup(&one, &five, ""));
    EXPECT_EQ(dock->GetActiveGroup(&one, ""), 5) << "the record changes even where the user file lacks the group";

    CArray<DockWndInfo*> windows;
    ASSERT_EQ(dock->GetGroupWindows("交易", &windows), 2);
    // changed is a local copy, so SetGroupWindows must take the values of each window it is handed
    // rather than keep the pointers.
    DockWndInfo changed = *windows[0];
    changed.ActiveGroup = 9;
    CArray<DockWndInfo*> written;
    written.Add(&changed);
    written.Add(windows[1]);  // a cached record handed back: written before the cache goes
    EXPECT_TRUE(dock->SetGroupWindows("交易", &written));
    CArray<DockWndInfo*> fresh;
    // After the set, the group is read again from the user layer: the first window carries 9 and
    // the second keeps its name.
    ASSERT_EQ(dock->GetGroupWindows("交易", &fresh), 2);
    EXPECT_EQ(fresh[0]->ActiveGroup, 9) << "read again from the user layer";
    EXPECT_STREQ(fresh[1]->name, "委托");

    // The new AccountKey is shorter than the old one, and the read gives exactly the new text.
    EXPECT_TRUE(dock->SetAccountKey(&one, "短", "交易"));
    EXPECT_EQ(dock->GetAccountKey(&one, "交易"), "短");
    EXPECT_TRUE(dock->SetDefaultGroup("交易"));
    CStringArray names;
    // The group name is counted once for the shipped layer and once for the user layer.
    EXPECT_EQ(dock->GetDockGroupNames(&names), 2) << "a group in both layers is listed twice";
    Unload();
    // SetGroupWindows wrote both windows in full, so the second one gains id=0 and an empty
    // AccountKey. The default group is written because it was set.
    EXPECT_EQ(Saved("config\\DockManagerUser.xml"),
              "DockGroup[name=交易](UserWnd[name=持仓,panelName=p1,id=1,ActiveGroup=9,AccountKey=短] "
              "UserWnd[name=委托,panelName=p2,id=0,ActiveGroup=3,AccountKey=]) DefaultGroup[name=交易]");
}

TEST_F(QuoteUserTest, AWindowChangeInAShippedGroupLastsAfterARestart) {
    WriteXml("config\\DockManager.xml", kDock);
    IQvDockMng* dock = Manager().GetDockMng();
    const int one = 1, zero = 0, five = 5;
    // A change to one window of a shipped group copies the whole group into the user layer. After
    // Reload, the changed values and the untouched ones (k1 and 3) read back.
    EXPECT_TRUE(dock->SetActiveGroup(&one, &five, ""));
    EXPECT_TRUE(dock->SetAccountKey(&zero, "新账户", "交易"));
    Reload();
    dock = Manager().GetDockMng();
    EXPECT_EQ(dock->GetActiveGroup(&one, ""), 5);
    EXPECT_EQ(dock->GetAccountKey(&zero, "交易"), "新账户");
    EXPECT_EQ(dock->GetAccountKey(&one, "交易"), "k1") << "the rest of the group comes along";
    EXPECT_EQ(dock->GetActiveGroup(&zero, "交易"), 3);
    CArray<DockWndInfo*> windows;
    EXPECT_EQ(dock->GetGroupWindows("交易", &windows), 2);
    Unload();
    // Here the second window keeps its shipped attributes and has no id. Only its new AccountKey
    // is added, because the group was copied rather than rewritten through SetGroupWindows.
    EXPECT_EQ(Saved("config\\DockManagerUser.xml"),
              "DockGroup[name=交易](UserWnd[name=持仓,panelName=p1,id=1,ActiveGroup=5,AccountKey=k1] "
              "UserWnd[name=委托,panelName=p2,ActiveGroup=3,AccountKey=新账户])");
}

TEST_F(QuoteUserTest, ADefaultGroupNoLayerHoldsIsNotWritten) {
    // A default group that no layer holds is refused, and nothing is written: the user file is
    // never created.
    EXPECT_FALSE(Manager().GetDockMng()->SetDefaultGroup("任何"));
    Unload();
    EXPECT_FALSE(Exists("config\\DockManagerUser.xml"));
}

}  // namespace
}  // namespace corvanetest
