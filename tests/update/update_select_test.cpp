// Which listed files the update client downloads: those whose local copy is missing or differs.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>

#include <set>
#include <string>
#include <vector>

#include "UpdateList.h"
#include "damaged_text.h"
#include "testsupport/Files.h"
#include "update/UpdateHelper.h"

namespace {

// A folder inside the program folder, where the list's local files live; removed afterwards.
class ProgramSubfolder {
public:
    ProgramSubfolder() {
        // The process id in the name keeps test processes running at the same time out of each
        // other's folders.
        m_name = "select-" + std::to_string(GetCurrentProcessId());
        m_path = testsupport::ProgramFolder() + m_name;
        // Leftovers from an earlier run with the same name are cleared before the folders are made
        // again.
        CUpdateHelper::RemoveDir(m_path.c_str());
        CreateDirectoryA(m_path.c_str(), nullptr);
        // The cfg subfolder holds the entries listed under a deeper path.
        CreateDirectoryA((m_path + "\\cfg").c_str(), nullptr);
    }
    // The destructor removes the whole tree, files included.
    ~ProgramSubfolder() { CUpdateHelper::RemoveDir(m_path.c_str()); }
    const std::string& Name() const { return m_name; }
    void Write(const std::string& relative, const std::string& content) const {
        testsupport::WriteWholeFile(m_path + "\\" + relative, content);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_name;
    std::string m_path;
};

TEST(UpdateSelect, SelectsMissingAndDifferingFilesOnly) {
    ProgramSubfolder folder;
    folder.Write("same.txt", "123456789");         // CBF43926
    folder.Write("other.txt", "123456789");
    folder.Write("forced.txt", "123456789");
    folder.Write("lower.txt", "123456789");
    folder.Write("empty.txt", "");
    folder.Write("cfg\\conf.xml", "123456789");
    // List paths are relative to the program folder and use forward slashes, for example
    // "select-1234/".
    const std::string p = folder.Name() + "/";
    struct Entry {
        std::string path, name, checksum;
        bool selected;
    };
    // The three entries checksummed CBF43926 whose files exist are the ones expected to be
    // skipped; "other.txt" differs only in its last digit and must be selected.
    const std::vector<Entry> entries = {
        {p, "same.txt", "CBF43926", false},
        {p, "other.txt", "CBF43927", true},
        {p, "forced.txt", "force", true},
        {p, "lower.txt", "cbf43926", true},     // compared exactly: lower case always downloads
        {p, "missing.txt", "00000000", true},    // missing comes first, though its CRC reads 0
        {p, "empty.txt", "00000000", false},
        {p + "cfg/", "conf.xml", "CBF43926", false},   // "config/" paths join under the folder
        {p + "cfg/", "gone.xml", "CBF43926", true},
    };
    std::string xml = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<files sysversion=\"1.2.3\">\r\n";
    for (const Entry& entry : entries)
        xml += "<file name=\"" + entry.name + "\" path=\"" + entry.path + "\" checksum=\"" + entry.checksum +
               "\" size=\"9\" servername=\"" + entry.name + "\" serverpath=\"\"/>\r\n";
    xml += "</files>\r\n";
    std::string listPath = folder.Path() + "\\list.xml";
    testsupport::WriteWholeFile(listPath, xml);

    CUpdateList list(0);
    // ParseList gives 1 for a list it parsed and 0 otherwise.
    ASSERT_EQ(list.ParseList(listPath.c_str()), 1);
    std::vector<UP_FILE_ITEM> selected;
    list.SelectFiles(selected);
    std::set<std::string> names;
    // Each selected item is keyed by path plus name, the same join the entries use, so each entry
    // is checked by a count of 0 or 1.
    for (const UP_FILE_ITEM& item : selected) names.insert(std::string(item.path) + item.name.GetString());
    for (const Entry& entry : entries)
        EXPECT_EQ(names.count(entry.path + entry.name), entry.selected ? 1u : 0u) << entry.name;
}

TEST(UpdateSelect, ListParsing) {
    ProgramSubfolder folder;
    std::string path = folder.Path() + "\\l.xml";
    // Any root name; missing attributes give empty texts and 0.
    testsupport::WriteWholeFile(path, "<list sysversion=\"5.1.10\" autorun=\"a.exe -x\"><file name=\"n\"/>"
                                      "<file name=\"z\" compressed=\"7\" size=\"12\"/><other/></list>");
    CUpdateList list(0);
    ASSERT_EQ(list.ParseList(path.c_str()), 1);
    ASSERT_EQ(list.Entries().size(), 2u);
    EXPECT_STREQ(list.Autorun(), "a.exe -x");
    EXPECT_EQ(list.Entries()[0].size, 0);
    EXPECT_EQ(list.Entries()[0].compressed, 0);
    EXPECT_TRUE(list.Entries()[0].checksum.IsEmpty());
    EXPECT_EQ(list.Entries()[1].compressed, 1);
    EXPECT_EQ(list.Entries()[1].size, 12);
    // A second parse appends.
    ASSERT_EQ(list.ParseList(path.c_str()), 1);
    EXPECT_EQ(list.Entries().size(), 4u);

    // An update list needs a three-part version; a configuration list does not.
    testsupport::WriteWholeFile(path, "<files sysversion=\"5.1\"><file name=\"n\"/></files>");
    // A constructor argument of 1 makes a configuration list, 0 an update list.
    CUpdateList update(0), configuration(1);
    EXPECT_EQ(update.ParseList(path.c_str()), 0);
    EXPECT_EQ(configuration.ParseList(path.c_str()), 1);
    EXPECT_EQ(update.ParseList((folder.Path() + "\\missing.xml").c_str()), 0);
    testsupport::WriteWholeFile(path, "not xml <<");
    // Text that is not XML fails even for a configuration list.
    EXPECT_EQ(configuration.ParseList(path.c_str()), 0);
}

TEST(UpdateSelect, ListAndFlagParsersSurviveDamagedFiles) {
    ProgramSubfolder folder;
    std::string path = folder.Path() + "\\fuzz.xml";
    const std::string good =
        "<files sysversion=\"5.1.10\" autorun=\"x.exe\"><file name=\"a\" path=\"p/\" checksum=\"CBF43926\" "
        "size=\"9\" servername=\"a\" serverpath=\"s/\" compressed=\"1\"/></files>";
    unsigned seed = 99;
    for (int round = 0; round < 400; ++round) {
        std::string damaged = good;
        FlipBytes(damaged, 4, seed);
        // One round in three also cuts the damaged text at a length taken from the seed.
        if (round % 3 == 0) damaged.resize((seed >> 4) % damaged.size());
        testsupport::WriteWholeFile(path, damaged);
        // Rounds alternate between an update list and a configuration list.
        CUpdateList list(round % 2);
        int parsed = list.ParseList(path.c_str());
        // Damaged input may fail to parse, but the result must still be 0 or 1.
        EXPECT_TRUE(parsed == 0 || parsed == 1);
        std::vector<UP_FILE_ITEM> selected;
        list.SelectFiles(selected);
        // Without a server nothing is fetched, whatever the list says.
        EXPECT_EQ(list.Download(), 0);
    }
}

}  // namespace
