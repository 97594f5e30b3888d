// PZRecord: one database at a time, the temporary database before any open, GBK paths, SQLite's
// messages and the row callback.
#include <windows.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "PZRecord.h"
#include <testsupport/Files.h>
#include <testsupport/ScratchFolder.h>

namespace {

// Collects what CollectRow sees: each row's values as text, with SQL NULL written as "(null)",
// plus the column names of the most recent row. stopAfter is compared with the number of collected
// rows; the default -1 never matches, so collection runs to the end.
struct Rows {
    std::vector<std::vector<std::string>> values;
    std::vector<std::string> names;
    int stopAfter = -1;
};

// Row callback in the sqlite3_exec shape. Names are cleared and refilled for every row, so they
// end up as the last row's. Returning 1 once the collected count reaches stopAfter makes SQLite
// abort the statement: with stopAfter 1 the first row is kept and the call ends with "query
// aborted".
int CollectRow(void* argument, int columns, char** values, char** names) {
    auto* rows = static_cast<Rows*>(argument);
    std::vector<std::string> row;
    rows->names.clear();
    for (int i = 0; i < columns; ++i) {
        row.push_back(values[i] ? values[i] : "(null)");
        rows->names.push_back(names[i]);
    }
    rows->values.push_back(row);
    return static_cast<int>(rows->values.size()) == rows->stopAfter ? 1 : 0;
}

// Runs the SQL and gives SQLite's message, or "" on success. The message comes from the library's
// own copy of SQLite; this program's copy frees it (both use the C runtime's heap) once it has
// been initialised, as any caller's SQLite would be.
std::string Exec(const char* sql, Rows* rows = nullptr) {
    // A static local, so sqlite3_initialize runs on the first Exec only.
    static const int initialised = sqlite3_initialize();
    (void)initialised;
    char* message = nullptr;
    int result = DB_Exec(sql, rows ? CollectRow : nullptr, rows, &message);
    std::string text = message ? message : "";
    sqlite3_free(message);
    // The checks treat 1 as success and 0 as failure. A result that disagrees with the message
    // becomes text no test expects, so it fails visibly instead of passing as success.
    if (result == 1 && !text.empty()) return "success with a message: " + text;
    if (result == 0 && text.empty()) return "failure without a message";
    return text;
}

class RecordTest : public ::testing::Test {
protected:
    // Closes whatever the test left open, so each test starts with no database. TearDown runs
    // before folder_ is destroyed, so files are closed before the scratch folder is removed.
    void TearDown() override { DB_Close(); }
    testsupport::ScratchFolder folder_;
};

// With nothing opened, DB_Exec works on a temporary database. DB_Close discards it, and the next
// Exec sees a fresh one without the table.
TEST_F(RecordTest, ExecBeforeOpenRunsInATemporaryDatabase) {
    EXPECT_EQ("", Exec("CREATE TABLE t(a); INSERT INTO t VALUES(1);"));
    Rows rows;
    EXPECT_EQ("", Exec("SELECT a FROM t", &rows));
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"1"}}), rows.values);

    EXPECT_EQ(0, DB_Close());
    EXPECT_EQ("no such table: t", Exec("SELECT a FROM t"));
}

// A second DB_Open while one is open reports 1 but changes nothing: the table lands in first.db,
// second.db is never created, and the table is still there after first.db is reopened. DB_Close
// returns 0 both when it closes something and when nothing is open.
TEST_F(RecordTest, SecondOpenKeepsTheFirstDatabaseUntilClose) {
    std::string first = folder_.Path() + "first.db";
    std::string second = folder_.Path() + "second.db";
    ASSERT_EQ(1, DB_Open(first.c_str()));
    EXPECT_EQ(1, DB_Open(second.c_str()));
    EXPECT_EQ("", Exec("CREATE TABLE kept(a)"));
    EXPECT_EQ(0, DB_Close());
    EXPECT_FALSE(testsupport::FileExists(second));

    ASSERT_EQ(1, DB_Open(first.c_str()));
    EXPECT_EQ("", Exec("SELECT * FROM kept"));
    EXPECT_EQ(0, DB_Close());
    EXPECT_EQ(0, DB_Close());  // nothing open any more
}

// Opening a file while the temporary database is in use also reports 1 yet keeps the temporary
// one. Its table stays visible and the file is never created.
TEST_F(RecordTest, OpenAfterTheTemporaryDatabaseKeepsItUntilClose) {
    std::string file = folder_.Path() + "later.db";
    EXPECT_EQ("", Exec("CREATE TABLE temporary_only(a)"));
    EXPECT_EQ(1, DB_Open(file.c_str()));
    EXPECT_EQ("", Exec("SELECT * FROM temporary_only"));
    EXPECT_FALSE(testsupport::FileExists(file));
}

TEST_F(RecordTest, OpensAPathWithChineseCharacters) {
    std::string path = folder_.MakeFolder("记录") + "数据库.db";
    ASSERT_EQ(1, DB_Open(path.c_str()));
    EXPECT_EQ("", Exec("CREATE TABLE t(name); INSERT INTO t VALUES('客户');"));
    ASSERT_EQ(0, DB_Close());

    // Converting with code page 936 and comparing with escaped code points proves the narrow path
    // is GBK. The last nine characters are the folder, the backslash and the file name.
    // GetFileAttributesW then shows that DB_Open created the file under those wide characters.
    wchar_t wide[MAX_PATH] = {};
    ASSERT_LT(0, MultiByteToWideChar(936, 0, path.c_str(), -1, wide, MAX_PATH));
    std::wstring name(wide);
    EXPECT_EQ(L"\u8bb0\u5f55\\\u6570\u636e\u5e93.db", name.substr(name.size() - 9));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(wide));

    ASSERT_EQ(1, DB_Open(path.c_str()));
    Rows rows;
    EXPECT_EQ("", Exec("SELECT name FROM t", &rows));
    // Reopening and reading back shows the GBK text is stored and returned byte for byte.
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"客户"}}), rows.values);
}

TEST_F(RecordTest, InvalidSqlFailsWithSqliteMessage) {
    ASSERT_EQ(1, DB_Open((folder_.Path() + "errors.db").c_str()));
    EXPECT_EQ("near \"SELEC\": syntax error", Exec("SELEC 1"));
    EXPECT_EQ("no such table: missing", Exec("SELECT * FROM missing"));
    // A null message pointer is accepted; the failure still shows in the result.
    EXPECT_EQ(0, DB_Exec("SELEC 1", nullptr, nullptr, nullptr));  // no message wanted
}

TEST_F(RecordTest, RowCallbackSeesEveryRowInOrder) {
    ASSERT_EQ(1, DB_Open((folder_.Path() + "rows.db").c_str()));
    ASSERT_EQ("", Exec("CREATE TABLE t(id, name);"
                       "INSERT INTO t VALUES(1, 'a'); INSERT INTO t VALUES(2, NULL);"
                       "INSERT INTO t VALUES(3, '中文');"));
    Rows rows;
    EXPECT_EQ("", Exec("SELECT id, name FROM t ORDER BY id", &rows));
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"1", "a"}, {"2", "(null)"}, {"3", "中文"}}),
              rows.values);
    // Names come from the last row seen, which here is the row with id 3.
    EXPECT_EQ((std::vector<std::string>{"id", "name"}), rows.names);

    Rows stopped;
    stopped.stopAfter = 1;
    EXPECT_EQ("query aborted", Exec("SELECT id FROM t ORDER BY id", &stopped));
    EXPECT_EQ(1u, stopped.values.size());
}

TEST_F(RecordTest, OpenWithoutAPathFails) {
    // A null path is refused and opens nothing, so DB_Close has nothing to close.
    EXPECT_EQ(0, DB_Open(nullptr));
    EXPECT_EQ(0, DB_Close());
}

}  // namespace
