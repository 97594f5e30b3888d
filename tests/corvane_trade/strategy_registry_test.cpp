// The strategy module registry: its folder and module list, and changes into the user layer.
#include <gtest/gtest.h>

#include <testsupport/Files.h>

#include "eqs_fixture.h"

namespace tradetest {
namespace {

using RegistryTest = StrategyTest;

// Owns every record pointer in list: the destructor deletes each one, both those GetDLLList
// appends and those a test adds itself before the call.
struct Modules {
    ~Modules() {
        for (INT_PTR i = 0; i < list.GetSize(); ++i) delete list[i];
    }
    // "id:file:guid" joined by spaces.
    std::string Describe() const {
        std::string text;
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            if (!text.empty()) text += " ";
            // An empty file or guid leaves its field blank, so a default record reads "0::" and an
            // item saved without a guid reads "1:C:\x.dll:".
            text += std::to_string(list[i]->id) + ":" + list[i]->fileName.GetString() + ":" + list[i]->guid.GetString();
        }
        return text;
    }
    CStrategyDLLInfoArray list;
};

// The remark is always "r" and never appears in Describe, so the expectations compare only id,
// file and guid.
StrategyDLLInfo Module(int id, const char* file, const char* guid) {
    StrategyDLLInfo info;
    info.id = id;
    info.remark = "r";
    info.fileName = file;
    info.guid = guid;
    return info;
}

std::string PathOf(IStrategyDLLInfo* registry) {
    CString path;
    registry->GetPath(path);
    return path.GetString();
}

TEST_F(RegistryTest, AddingOnAFreshUserFileCopiesTheSystemModules) {
    EXPECT_EQ(PathOf(registry), "strategy");
    const StrategyDLLInfo three = Module(3, "three.dll", "{3}");
    // A second argument of 0 adds the record; on a fresh user file the system layer's modules 1
    // and 2 are copied in ahead of it, which is why three come back.
    EXPECT_TRUE(registry->UpdateDLL(&three, 0));
    Modules modules;
    EXPECT_EQ(registry->GetDLLList(&modules.list), 3);
    EXPECT_EQ(modules.Describe(), "1:one.dll:{1} 2:two.dll:{2} 3:three.dll:{3}");
    EXPECT_EQ(PathOf(registry), "") << "the user layer's registry has no Path";
    // Open reads the files again, so the same list here shows the addition reached the user file
    // without any Close.
    Open();
    Modules again;
    registry->GetDLLList(&again.list);
    EXPECT_EQ(again.Describe(), "1:one.dll:{1} 2:two.dll:{2} 3:three.dll:{3}") << "saved at once";
}

TEST_F(RegistryTest, SetPathOnAFreshUserFileHidesTheSystemModules) {
    // Setting a Path first gives the user layer a registry of its own with no modules, so the
    // system modules are not copied and the list is empty.
    registry->SetPath("strategies\\mine");
    EXPECT_EQ(PathOf(registry), "strategies\\mine");
    Modules modules;
    EXPECT_EQ(registry->GetDLLList(&modules.list), 0);
    Open();
    EXPECT_EQ(PathOf(registry), "strategies\\mine");
}

TEST_F(RegistryTest, RewriteRenumberAndRemove) {
    const StrategyDLLInfo twin = Module(2, "twin.dll", "{twin}");
    // The user layer now holds two items with id 2: the copied two.dll and twin.dll.
    ASSERT_TRUE(registry->UpdateDLL(&twin, 0));
    const StrategyDLLInfo rewritten = Module(2, "new.dll", "{new}");
    // A second argument of 1 rewrites by id, and both id-2 items take new.dll and {new}.
    EXPECT_TRUE(registry->UpdateDLL(&rewritten, 1));
    Modules afterRewrite;
    registry->GetDLLList(&afterRewrite.list);
    EXPECT_EQ(afterRewrite.Describe(), "1:one.dll:{1} 2:new.dll:{new} 2:new.dll:{new}") << "every item of the id";

    // Renumbers both id-2 items to 5; the final list shows one survivor only because of the
    // removal below.
    EXPECT_TRUE(registry->ChangeDLLID(2, 5));
    const std::string before = folder.Read("eQSStrategyUser.xml");
    const StrategyDLLInfo nobody = Module(0, "x.dll", "{nobody}");
    // A second argument of 2 removes by guid; {nobody} matches no item, and the bytes compared
    // next show the file is not even rewritten.
    EXPECT_TRUE(registry->UpdateDLL(&nobody, 2));
    EXPECT_EQ(folder.Read("eQSStrategyUser.xml"), before);
    const StrategyDLLInfo gone = Module(0, "", "{new}");
    // The id and file are ignored here; only the guid selects, and only the first item with {new}
    // goes.
    EXPECT_TRUE(registry->UpdateDLL(&gone, 2));

    Modules modules;
    modules.list.Add(new StrategyDLLInfo);
    modules.list.Add(new StrategyDLLInfo);
    // GetDLLList appends after whatever the array already holds and returns the new total: 2 blank
    // records plus 2 modules makes 4.
    EXPECT_EQ(registry->GetDLLList(&modules.list), 4) << "the two records given, then two modules";
    EXPECT_EQ(modules.Describe(), "0:: 0:: 1:one.dll:{1} 5:new.dll:{new}") << "only the first {new} went";
}

// A change the user file did not get (the file read-only, as one copied from a disc) is reported
// as a failure, not as done.
TEST_F(RegistryTest, AChangeTheUserFileDidNotGetFails) {
    const StrategyDLLInfo three = Module(3, "three.dll", "{3}");
    // This first addition creates the user file, so the read-only flag set next lands on an
    // existing file and only the later writes can fail.
    ASSERT_TRUE(registry->UpdateDLL(&three, 0));
    const std::string user = folder.ConfigPath("eQSStrategyUser.xml");
    const std::string before = folder.Read("eQSStrategyUser.xml");
    ASSERT_TRUE(SetFileAttributesA(user.c_str(), FILE_ATTRIBUTE_READONLY));
    const StrategyDLLInfo four = Module(4, "four.dll", "{4}");
    EXPECT_FALSE(registry->UpdateDLL(&four, 0));
    EXPECT_FALSE(registry->ChangeDLLID(3, 6));
    EXPECT_EQ(folder.Read("eQSStrategyUser.xml"), before);
    ASSERT_TRUE(SetFileAttributesA(user.c_str(), FILE_ATTRIBUTE_NORMAL));
    // Id 3 is still found after the refused calls, so the failed renumbering did not move it.
    EXPECT_TRUE(registry->ChangeDLLID(3, 6)) << "saved once the file can be written";
}

// The registry names modules for the strategy engine, which loads them: drive letters, absolute
// and parent paths are stored and handed back as given.
TEST_F(RegistryTest, FoldersAndModuleNamesAreStoredAndReturnedAsGiven) {
    const char* const files[] = {"..\\lib\\one.dll", "C:\\Strategies\\two.dll", "\\\\server\\three.dll",
                                 "sub/../four.dll"};
    // Ids 7 to 10 follow the system modules 1 and 2.
    for (int i = 0; i < 4; ++i) {
        const StrategyDLLInfo module = Module(7 + i, files[i], "{x}");
        EXPECT_TRUE(registry->UpdateDLL(&module, 0)) << files[i];
    }
    registry->SetPath("D:\\Strategies");
    EXPECT_EQ(PathOf(registry), "D:\\Strategies");
    const StrategyDLLInfo rewritten = Module(8, "E:\\moved.dll", "{y}");
    // Rewrites id 8, the drive-letter entry, to another absolute path.
    EXPECT_TRUE(registry->UpdateDLL(&rewritten, 1));

    Open();
    EXPECT_EQ(PathOf(registry), "D:\\Strategies");
    Modules modules;
    // Six items: the two copied system modules plus the four added here, kept in the order they
    // were added.
    EXPECT_EQ(registry->GetDLLList(&modules.list), 6);
    EXPECT_EQ(modules.Describe(),
              "1:one.dll:{1} 2:two.dll:{2} 7:..\\lib\\one.dll:{x} 8:E:\\moved.dll:{y} 9:\\\\server\\three.dll:{x} "
              "10:sub/../four.dll:{x}");

    // A hand-edited user file replaces the saved one; its registry lists only its own item, so the
    // system modules are not merged back in.
    folder.Config("eQSStrategyUser.xml",
                  "<root><StrategyDLL><Path value=\"..\\..\\engine\"/><Info>"
                  "<Item id=\"1\" filename=\"C:\\x.dll\"/></Info></StrategyDLL></root>");
    Open();
    EXPECT_EQ(PathOf(registry), "..\\..\\engine");
    Modules edited;
    EXPECT_EQ(registry->GetDLLList(&edited.list), 1);
    EXPECT_EQ(edited.Describe(), "1:C:\\x.dll:");
}

TEST_F(RegistryTest, RegistryAndFeesShareOneDocument) {
    const StrategyDLLInfo three = Module(3, "three.dll", "{3}");
    ASSERT_TRUE(registry->UpdateDLL(&three, 0));
    const int type = 2;
    // A fee instance is saved between two registry changes; finding both after Close shows neither
    // save drops what the other wrote.
    fees->AddTestInstance("shared", &type);
    const StrategyDLLInfo four = Module(4, "four.dll", "{4}");
    ASSERT_TRUE(registry->UpdateDLL(&four, 0));
    Close();
    const std::string saved = folder.Read("eQSStrategyUser.xml");
    EXPECT_NE(saved.find("instance_id=\"shared\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("filename=\"four.dll\""), std::string::npos) << saved;
}

}  // namespace
}  // namespace tradetest
