// The strategy module registry: its folder and module list, changes into the user layer, and
// the names it refuses because modules are loaded from them.
#include <gtest/gtest.h>

#include <testsupport/Files.h>

#include "eqs_fixture.h"

namespace tradetest {
namespace {

using RegistryTest = StrategyTest;

struct Modules {
    ~Modules() {
        for (INT_PTR i = 0; i < list.GetSize(); ++i) delete list[i];
    }
    // "id:file:guid" joined by spaces.
    std::string Describe() const {
        std::string text;
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            if (!text.empty()) text += " ";
            text += std::to_string(list[i]->id) + ":" + list[i]->fileName.GetString() + ":" + list[i]->guid.GetString();
        }
        return text;
    }
    CStrategyDLLInfoArray list;
};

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
    EXPECT_TRUE(registry->UpdateDLL(&three, 0));
    Modules modules;
    EXPECT_EQ(registry->GetDLLList(&modules.list), 3);
    EXPECT_EQ(modules.Describe(), "1:one.dll:{1} 2:two.dll:{2} 3:three.dll:{3}");
    EXPECT_EQ(PathOf(registry), "") << "the user layer's registry has no Path";
    Open();
    Modules again;
    registry->GetDLLList(&again.list);
    EXPECT_EQ(again.Describe(), "1:one.dll:{1} 2:two.dll:{2} 3:three.dll:{3}") << "saved at once";
}

TEST_F(RegistryTest, SetPathOnAFreshUserFileHidesTheSystemModules) {
    registry->SetPath("strategies\\mine");
    EXPECT_EQ(PathOf(registry), "strategies\\mine");
    Modules modules;
    EXPECT_EQ(registry->GetDLLList(&modules.list), 0);
    Open();
    EXPECT_EQ(PathOf(registry), "strategies\\mine");
}

TEST_F(RegistryTest, RewriteRenumberAndRemove) {
    const StrategyDLLInfo twin = Module(2, "twin.dll", "{twin}");
    ASSERT_TRUE(registry->UpdateDLL(&twin, 0));
    const StrategyDLLInfo rewritten = Module(2, "new.dll", "{new}");
    EXPECT_TRUE(registry->UpdateDLL(&rewritten, 1));
    Modules afterRewrite;
    registry->GetDLLList(&afterRewrite.list);
    EXPECT_EQ(afterRewrite.Describe(), "1:one.dll:{1} 2:new.dll:{new} 2:new.dll:{new}") << "every item of the id";

    EXPECT_TRUE(registry->ChangeDLLID(2, 5));
    const std::string before = folder.Read("eQSStrategyUser.xml");
    const StrategyDLLInfo nobody = Module(0, "x.dll", "{nobody}");
    EXPECT_TRUE(registry->UpdateDLL(&nobody, 2));
    EXPECT_EQ(folder.Read("eQSStrategyUser.xml"), before);
    const StrategyDLLInfo gone = Module(0, "", "{new}");
    EXPECT_TRUE(registry->UpdateDLL(&gone, 2));

    Modules modules;
    modules.list.Add(new StrategyDLLInfo);
    modules.list.Add(new StrategyDLLInfo);
    EXPECT_EQ(registry->GetDLLList(&modules.list), 4) << "the two records given, then two modules";
    EXPECT_EQ(modules.Describe(), "0:: 0:: 1:one.dll:{1} 5:new.dll:{new}") << "only the first {new} went";
}

TEST_F(RegistryTest, ModulesAreLoadedOnlyFromInsideTheProgramFolder) {
    const StrategyDLLInfo outside[] = {Module(7, "..\\evil.dll", "{e}"), Module(8, "C:\\evil.dll", "{c}"),
                                       Module(9, "\\\\server\\evil.dll", "{s}"), Module(10, "sub/../../evil.dll", "{d}"),
                                       Module(12, ".. \\evil.dll", "{t}")};
    for (const StrategyDLLInfo& module : outside) EXPECT_FALSE(registry->UpdateDLL(&module, 0)) << module.fileName;
    EXPECT_FALSE(testsupport::FileExists(folder.ConfigPath("eQSStrategyUser.xml"))) << "nothing stored";
    const StrategyDLLInfo inside = Module(11, "sub\\good..dll", "{g}");
    EXPECT_TRUE(registry->UpdateDLL(&inside, 0));

    registry->SetPath("D:\\elsewhere");
    registry->SetPath("..\\up");
    EXPECT_EQ(PathOf(registry), "");

    folder.Config("eQSStrategyUser.xml",
                  "<root><StrategyDLL><Path value=\"..\\..\\Windows\"/><Info>"
                  "<Item id=\"1\" filename=\"C:\\x.dll\"/><Item id=\"2\" filename=\"ok.dll\"/></Info></StrategyDLL></root>");
    Open();
    EXPECT_EQ(PathOf(registry), "") << "a path leading out of the program folder is not handed out";
    Modules modules;
    EXPECT_EQ(registry->GetDLLList(&modules.list), 1);
    EXPECT_EQ(modules.Describe(), "2:ok.dll:");
}

TEST_F(RegistryTest, RegistryAndFeesShareOneDocument) {
    const StrategyDLLInfo three = Module(3, "three.dll", "{3}");
    ASSERT_TRUE(registry->UpdateDLL(&three, 0));
    const int type = 2;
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
