// A damaged file moved aside before a new one takes its name: the first free name beside it, the
// bytes whole under that name, and the system's reason when it has to stay where it is.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "files/damaged_aside.h"
#include "testsupport/Files.h"
#include "testsupport/HeldFile.h"
#include "testsupport/ScratchFolder.h"

using testsupport::FileExists;
using testsupport::ReadWholeFile;
using testsupport::ScratchFolder;

namespace {

const char kDamaged[] = "<config><server><proxy ip=\"旧地址\"";

// Names whose second byte of a character is 0x5C, the byte of '\', in folders named so too.
TEST(DamagedAsideTest, TheFileGoesToTheFirstFreeNameBesideIt) {
    ScratchFolder folder("損壞運");
    struct Case {
        const char* what;
        std::vector<std::string> taken;   // names beside the file, "\\" at the end for a folder
        const char* chosen;
    };
    const Case cases[] = {
        {"nothing beside it", {}, ".damaged"},
        {"an earlier one kept", {".damaged"}, ".damaged1"},
        {"a folder and a file in the way", {".damaged\\", ".damaged1"}, ".damaged2"},
        {"a gap is filled", {".damaged", ".damaged2"}, ".damaged1"},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "海運" + std::to_string(round++) + "\\設定.xml";
        const std::string path = folder.WriteFile(name, kDamaged);
        for (const std::string& taken : c.taken) {
            if (taken.back() == '\\') {
                folder.MakeFolder(name + taken);
            } else {
                folder.WriteFile(name + taken, "an older one");
            }
        }

        std::string keptAs = "stale";
        unsigned long error = 0;
        ASSERT_TRUE(files::KeepDamagedFileAside(path.c_str(), keptAs, &error)) << error;
        EXPECT_EQ(path + c.chosen, keptAs);
        EXPECT_EQ(kDamaged, ReadWholeFile(keptAs));
        EXPECT_FALSE(FileExists(path)) << "the name is free for a new file";
        for (const std::string& taken : c.taken) {
            if (taken.back() == '\\') continue;
            EXPECT_EQ("an older one", ReadWholeFile(path + taken)) << taken;
        }
    }
}

// A file whose path a plain open takes, in a folder too long for its name and ".damaged": the name
// gives way to the tag, never inside a double-byte character, and the next free name is taken so.
TEST(DamagedAsideTest, InALongFolderTheNameIsCutShortBeforeTheTag) {
    struct Case {
        const char* what;
        size_t folderLength;  // with its closing separator
        const char* name;
        std::vector<std::string> taken;
        const char* kept;
    };
    const Case cases[] = {
        {"nothing beside it", 245, "setting.xml", {}, "settin.damaged"},
        {"an earlier one kept", 245, "setting.xml", {"settin.damaged"}, "setti.damaged1"},
        {"cut before a double-byte character", 248, "運運運.xml", {}, "運.damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch("損壞運");
        const std::string folder = testsupport::MakeLongFolder(scratch.Path(), c.folderLength);
        ASSERT_EQ(c.folderLength, folder.size());
        const std::string path = folder + c.name;
        ASSERT_LE(path.size(), static_cast<size_t>(MAX_PATH - 1));
        ASSERT_GT(path.size() + sizeof ".damaged" - 1, static_cast<size_t>(MAX_PATH - 1));
        ASSERT_TRUE(testsupport::WriteWholeFile(path, kDamaged));
        for (const std::string& taken : c.taken) ASSERT_TRUE(testsupport::WriteWholeFile(folder + taken, "an older one"));

        std::string keptAs;
        unsigned long error = 0;
        ASSERT_TRUE(files::KeepDamagedFileAside(path.c_str(), keptAs, &error)) << error;
        EXPECT_EQ(folder + c.kept, keptAs);
        EXPECT_EQ(kDamaged, ReadWholeFile(keptAs));
        EXPECT_FALSE(FileExists(path)) << "the name is free for a new file";
        for (const std::string& taken : c.taken) EXPECT_EQ("an older one", ReadWholeFile(folder + taken)) << taken;
    }
}

TEST(DamagedAsideTest, AFileThatCannotBeMovedStaysAndTheReasonIsGiven) {
    ScratchFolder folder("損壞運");
    const std::string path = folder.WriteFile("海運\\設定.xml", kDamaged);
    const std::string full = folder.WriteFile("滿\\設定.xml", kDamaged);
    folder.WriteFile("滿\\設定.xml.damaged", "an older one");
    for (int taken = 1; taken < 100; ++taken) folder.WriteFile("滿\\設定.xml.damaged" + std::to_string(taken), "");
    // Held by another program that lets others read it but not rename it.
    testsupport::HeldFile holder(path, FILE_SHARE_READ);
    ASSERT_TRUE(holder.IsOpen());

    struct Case {
        const char* what;
        std::string path;
        unsigned long error;
    };
    const Case cases[] = {
        {"held", path, ERROR_SHARING_VIOLATION},
        {"every name taken", full, ERROR_FILE_EXISTS},
        {"gone", folder.Path() + "海運\\其他.xml", ERROR_FILE_NOT_FOUND},
        {"no name", "", ERROR_INVALID_NAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string keptAs = "stale";
        unsigned long error = 0;
        EXPECT_FALSE(files::KeepDamagedFileAside(c.path.c_str(), keptAs, &error));
        EXPECT_EQ(c.error, error);
        EXPECT_EQ("", keptAs);
    }
    holder.Close();
    EXPECT_EQ(kDamaged, ReadWholeFile(path));
    EXPECT_FALSE(FileExists(path + ".damaged"));
    EXPECT_EQ(kDamaged, ReadWholeFile(full));
    EXPECT_EQ("an older one", ReadWholeFile(full + ".damaged"));
}

}  // namespace
