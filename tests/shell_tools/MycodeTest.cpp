// The customer's code list in config\mycode.xml and the web page's request to show a security.
#include "ToolFixture.h"
#include "testsupport/OutsizedXml.h"

namespace tooltest {
namespace {

// Builds one entry with its keys in alphabetical order, the order the stored file is expected to
// hold. For example, Entry("1","600000","2","3") gives
// {"buyprice":"2","code":"600000","markettype":"1","sellprice":"3"}.
std::string Entry(const std::string& market, const std::string& code, const std::string& buy, const std::string& sell) {
    return "{\"buyprice\":\"" + buy + "\",\"code\":\"" + code + "\",\"markettype\":\"" + market + "\",\"sellprice\":\"" +
           sell + "\"}";
}

std::string List(const std::string& entries) { return "{\"extend\":[" + entries + "]}"; }

// Input with spaces, newlines and keys in any order comes back one line long, both from the file
// and from FetchMycode. The entries are ordered by code as text: 000001, 300750, 600000. Missing
// prices are stored as empty strings when the list is not from the quote client.
TEST_F(ToolFixture, CodeListIsWrittenCompactAndSortedByCode) {
    tool->SaveMycode("{ \"extend\" : [\n"
                     "  {\"code\":\"600000\",\"markettype\":\"4353\",\"buyprice\":\"10.5\",\"sellprice\":\"11\"},\n"
                     "  {\"sellprice\":\"2\",\"markettype\":\"4609\",\"code\":\"000001\",\"buyprice\":\"1\"},\n"
                     "  {\"code\":\"300750\",\"markettype\":\"4614\"}\n"
                     "] }",
                     FALSE);
    std::string expected = List(Entry("4609", "000001", "1", "2") + "," + Entry("4614", "300750", "", "") + "," +
                                Entry("4353", "600000", "10.5", "11"));
    EXPECT_EQ(expected, ReadConfig("mycode.xml"));
    CString fetched;
    tool->FetchMycode(fetched);
    EXPECT_EQ(expected, fetched.GetString());
}

// The two entries share code 600000, and only the second (market 2, prices 2) is written. The code
// is therefore the key, and a later entry replaces an earlier one.
TEST_F(ToolFixture, LaterEntryOfTheSameCodeWins) {
    tool->SaveMycode(List(Entry("1", "600000", "1", "1") + "," + Entry("2", "600000", "2", "2")).c_str(), FALSE);
    EXPECT_EQ(List(Entry("2", "600000", "2", "2")), ReadConfig("mycode.xml"));
}

// An empty extend array replaces a stored non-empty list rather than being ignored.
TEST_F(ToolFixture, EmptyListIsWrittenAsEmptyArray) {
    tool->SaveMycode(List(Entry("1", "600000", "1", "1")).c_str(), FALSE);
    tool->SaveMycode("{\"extend\":[]}", FALSE);
    EXPECT_EQ("{\"extend\":[]}", ReadConfig("mycode.xml"));
}

TEST_F(ToolFixture, GbkTextStaysBytesInTheList) {
    tool->SaveMycode(List(Entry("港股", "中文代码", "一", "二")).c_str(), FALSE);
    std::string text = ReadConfig("mycode.xml");
    EXPECT_EQ(List(Entry("港股", "中文代码", "一", "二")), text);
    EXPECT_NE(std::string::npos, text.find("\xD6\xD0\xCE\xC4")) << text;  // "中文" in GBK
    EXPECT_EQ(std::string::npos, text.find("\\u")) << text;
}

// With fromClient TRUE, prices come from the stored list by code. 000001 keeps 9.5 and 12 though
// the report has none, and 000002 is dropped because the report omits it. 600000 is new and gets
// "0" and "0", even though the report carries 7 and 8.
TEST_F(ToolFixture, ListFromTheQuoteClientKeepsStoredPrices) {
    tool->SaveMycode(List(Entry("1", "000001", "9.5", "12") + "," + Entry("1", "000002", "3", "4")).c_str(), FALSE);
    tool->SaveMycode(List("{\"code\":\"000001\",\"markettype\":\"1\"},"
                          "{\"code\":\"600000\",\"markettype\":\"2\",\"buyprice\":\"7\",\"sellprice\":\"8\"}")
                         .c_str(),
                     TRUE);
    EXPECT_EQ(List(Entry("1", "000001", "9.5", "12") + "," + Entry("2", "600000", "0", "0")), ReadConfig("mycode.xml"));
}

// With nothing stored, each reported code gets "0" for both prices.
TEST_F(ToolFixture, ListFromTheQuoteClientWithoutStoredListHasZeroPrices) {
    tool->SaveMycode(List(Entry("1", "000001", "9.5", "12")).c_str(), TRUE);
    EXPECT_EQ(List(Entry("1", "000001", "0", "0")), ReadConfig("mycode.xml"));
}

// An empty file holds no prices: it is simply replaced, with nothing kept beside it. One that holds
// bytes but no list, on its first line or after an empty one, is kept aside first.
TEST_F(ToolFixture, ListFromTheQuoteClientKeepsAsideAStoredFileThatIsNotEmpty) {
    // Each case gives what mycode.xml holds before the save and whether those bytes must reappear
    // as mycode.xml.damaged.
    const struct {
        const char* stored;
        bool keptAside;
    } cases[] = {
        {"", false},
        {"not a list", true},
        {"\r\n{\"extend\":[{\"code\":\"000001\",\"buyprice\":\"9.5\"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteConfig("mycode.xml", c.stored);
        tool->SaveMycode(List(Entry("1", "000001", "9.5", "12")).c_str(), TRUE);
        EXPECT_EQ(List(Entry("1", "000001", "0", "0")), ReadConfig("mycode.xml"));
        if (c.keptAside) {
            EXPECT_EQ(c.stored, ReadConfig("mycode.xml.damaged"));
        } else {
            // INVALID_FILE_ATTRIBUTES here means no file of that name exists.
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(ConfigPath("mycode.xml.damaged").c_str()));
        }
        // Removed after each case so the next one starts with no kept-aside file.
        DeleteFileA(ConfigPath("mycode.xml.damaged").c_str());
    }
}

// 600 entries take the list past 40000 bytes, which the assert checks. The fetch must return every
// byte of it.
TEST_F(ToolFixture, LongListIsFetchedWholeAndKeepsEveryPrice) {
    std::string entries;
    for (int n = 0; n < 600; ++n) {
        char code[8];
        // "%06d" pads to six digits, so 7 becomes "000007". Ascending n then matches the ascending
        // text order the file is sorted in.
        snprintf(code, sizeof(code), "%06d", n);
        if (!entries.empty()) entries += ",";
        entries += Entry("4353", code, std::to_string(n) + ".5", std::to_string(n + 1));
    }
    std::string list = List(entries);
    ASSERT_GT(list.size(), 40000u);
    tool->SaveMycode(list.c_str(), FALSE);

    CString fetched;
    tool->FetchMycode(fetched);
    EXPECT_EQ(list, fetched.GetString());

    // The quote client reports the same codes without prices.
    std::string reported;
    // Reporting the codes in reverse order shows the stored order comes from sorting by code, not
    // from the order received.
    for (int n = 599; n >= 0; --n) {
        char code[8];
        snprintf(code, sizeof(code), "%06d", n);
        if (!reported.empty()) reported += ",";
        reported += std::string("{\"code\":\"") + code + "\",\"markettype\":\"4353\"}";
    }
    tool->SaveMycode(List(reported).c_str(), TRUE);
    // The rewritten file equals the original list because each code takes its buy and sell price
    // from the stored entry and sorting restores the order.
    EXPECT_EQ(list, ReadConfig("mycode.xml"));
}

// A stored list padded with white space to length bytes: one line still, and the same list.
std::string PaddedList(const std::string& entries, size_t length) {
    // The text is padded with spaces to length - 1, then the closing brace is appended, so the
    // result is exactly length bytes. For example, a 90-byte prefix with length 100 gains 9 spaces
    // plus the brace. length must exceed the prefix, or resize cuts it.
    std::string text = "{\"extend\":[" + entries + "]";
    text.resize(length - 1, ' ');
    return text + "}";
}

// A list file longer than any customer's (an update or the configuration list may write one) is
// taken as a damaged one: fetched as no list, and kept aside before a list from the quote client
// is written without its prices. One at the bound is read.
TEST_F(ToolFixture, ACodeListFileLongerThanTheBoundIsTakenAsDamaged) {
    const std::string stored = Entry("1", "000001", "9.5", "12");
    const struct {
        size_t length;
        bool read;
    } cases[] = {{kMycodeFileByteLimit, true}, {kMycodeFileByteLimit + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string text = PaddedList(stored, c.length);
        WriteConfig("mycode.xml", text);
        CString fetched;
        tool->FetchMycode(fetched);
        // A file that is read is fetched byte for byte, padding included; one over the bound
        // fetches "".
        EXPECT_EQ(c.read ? text : "", fetched.GetString());
        tool->SaveMycode(List(Entry("1", "000001", "", "")).c_str(), TRUE);
        // When the file was read, the stored prices 9.5 and 12 replace the empty ones reported.
        // When it was not, the entry gets "0" prices.
        EXPECT_EQ(List(c.read ? stored : Entry("1", "000001", "0", "0")), ReadConfig("mycode.xml"));
        EXPECT_EQ(c.read ? "" : text, ReadConfig("mycode.xml.damaged"));
        DeleteFileA(ConfigPath("mycode.xml.damaged").c_str());
    }
}

// Gigabytes of a list file are refused by its size on both threads that use the list: the process
// never holds them.
TEST_F(ToolFixture, ACodeListFileOfGigabytesIsNotRead) {
    const std::string path = ConfigPath("mycode.xml");
    // 3 << 29 is 1610612736 bytes.
    const long long size = 3LL << 29;
    ASSERT_TRUE(testsupport::MakeSparseFile(path, size));
    const size_t peakBefore = testsupport::PeakMemory();
    // The fetch runs through OnWorkerThenHere and the save runs on this thread. Peak memory must
    // then stay within 256 MiB of its earlier value, well under the file's size.
    testsupport::OnWorkerThenHere([&] {
        CString fetched("left over");
        tool->FetchMycode(fetched);
        EXPECT_STREQ("", fetched);
    });
    tool->SaveMycode(List(Entry("1", "000001", "", "")).c_str(), TRUE);
    EXPECT_LT(testsupport::PeakMemory(), peakBefore + 256 * 1024 * 1024) << "the file was read";
    EXPECT_EQ(List(Entry("1", "000001", "0", "0")), ReadConfig("mycode.xml"));
    WIN32_FILE_ATTRIBUTE_DATA kept = {};
    ASSERT_TRUE(GetFileAttributesExA(ConfigPath("mycode.xml.damaged").c_str(), GetFileExInfoStandard, &kept));
    // The size joins the high and low 32-bit halves. Equality with the full 1610612736 bytes shows
    // the big file was moved aside whole.
    EXPECT_EQ(size, (static_cast<long long>(kept.nFileSizeHigh) << 32) | kept.nFileSizeLow);
}

// Each text that is not an object holding an extend array is ignored with either fromClient value.
// This includes the empty string, a cut-off list, a bare array, a string, and extend as text or an
// object.
TEST_F(ToolFixture, TextThatIsNotAListLeavesListAndFileUntouched) {
    std::string stored = List(Entry("1", "000001", "9.5", "12"));
    tool->SaveMycode(stored.c_str(), FALSE);
    const char* texts[] = {"", "not json", "{\"extend\":[{\"code\":\"1\"}", "[1,2]", "\"text\"", "{\"extend\":\"x\"}",
                           "{\"extend\":{\"code\":\"1\"}}"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        tool->SaveMycode(text, FALSE);
        tool->SaveMycode(text, TRUE);
        EXPECT_EQ(stored, ReadConfig("mycode.xml"));
    }
    // The kept list still feeds the prices of a later report from the quote client.
    tool->SaveMycode(List("{\"code\":\"000001\",\"markettype\":\"1\"}").c_str(), TRUE);
    // The report lists only 000001, so its rewrite keeps 9.5 and 12 and the file equals the stored
    // list again.
    EXPECT_EQ(stored, ReadConfig("mycode.xml"));
}

// The entries 5, "x" and null are dropped. The numbers 4353 and 10.5 are stored as the text "4353"
// and "10.5", while sellprice given as an array becomes "".
TEST_F(ToolFixture, EntriesThatAreNotObjectsAreSkippedAndNumbersReadAsText) {
    tool->SaveMycode("{\"extend\":[5,\"x\",null,{\"code\":\"600000\",\"markettype\":4353,\"buyprice\":10.5,"
                     "\"sellprice\":[1]}]}",
                     FALSE);
    EXPECT_EQ(List(Entry("4353", "600000", "10.5", "")), ReadConfig("mycode.xml"));
}

// With no mycode.xml, FetchMycode empties the string it is given instead of leaving "left over".
TEST_F(ToolFixture, FetchWithoutFileIsEmpty) {
    CString fetched("left over");
    tool->FetchMycode(fetched);
    EXPECT_STREQ("", fetched);
}

// Message id 1 sends one call, recorded as 4005(market,code), for the first entry only; the other
// two entries send nothing.
TEST_F(ToolFixture, WebPageShowsOnlyTheFirstSecurityOfItsRequest) {
    tool->OnWebMessage(1, List("{\"markettype\":\"4353\",\"code\":\"600000\"},{\"markettype\":\"1\",\"code\":\"a\"},"
                               "{\"markettype\":\"2\",\"code\":\"b\"}")
                              .c_str());
    EXPECT_EQ((std::vector<std::string>{"4005(4353,600000)"}), ipc.calls);
}

// Every case here sends nothing: another id, id 0, an empty array, a non-object entry, a top-level
// array, cut-off text, or a null pointer.
TEST_F(ToolFixture, WebMessagesOtherThanShowOrNotParsingDoNothing) {
    const struct {
        int id;
        const char* text;
    } cases[] = {{2, "{\"extend\":[{\"markettype\":\"1\",\"code\":\"600000\"}]}"},
                 {0, "{\"extend\":[{\"markettype\":\"1\",\"code\":\"600000\"}]}"},
                 {1, "{\"extend\":[]}"},
                 {1, "{\"extend\":[\"600000\"]}"},
                 {1, "[{\"markettype\":\"1\"}]"},
                 {1, "{\"extend\":[{\"markettype\":\"1\""},
                 {1, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        tool->OnWebMessage(c.id, c.text);
    }
    EXPECT_TRUE(ipc.calls.empty());

    // With the IIPCInterface object cleared, a well-formed show request is dropped rather than
    // sent.
    testhost::SetObject("IIPCInterface", nullptr);
    tool->OnWebMessage(1, "{\"extend\":[{\"markettype\":\"1\",\"code\":\"600000\"}]}");  // skipped without the link
    EXPECT_TRUE(ipc.calls.empty());
}

}  // namespace
}  // namespace tooltest
