// Loading the resource module and the trade-side text module by their dotted names through a host
// named Tavlen.exe, their service names, and the resource module's entry and exit traces.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "HostBinding.h"
#include "LingvarFixture.h"
#include <testsupport/Files.h>

namespace {

using lingvartest::Lingvar;
using lingvartest::LingvarModule;

// Signatures of the exports as the tests call them. The __stdcall convention has to match the
// library's exports, or the stack is left unbalanced on 32-bit builds.
typedef void*(__stdcall* GetServiceObjectProc)(const char*, const char*);
typedef int(__stdcall* EntityProc)();

template <typename Proc>
Proc Export(HMODULE module, const char* name) {
    // Casting through void* turns the FARPROC into the wanted function-pointer type. A missing
    // export gives nullptr, which each caller asserts against.
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

TEST(LingvarLoadingTest, DottedNameLoadsTheModuleFromTheProgramFolder) {
    ILangInterface* lingvar = Lingvar();
    ASSERT_NE(lingvar, nullptr);
    EXPECT_EQ(Lingvar(), lingvar);  // one static object, asked again
    EXPECT_NE(LingvarModule(), nullptr);
    // The handle the host reports for the file name must be the very handle found by full path in
    // the program folder, so only one copy of the library is in the process.
    EXPECT_EQ(static_cast<HMODULE>(HostGetModuleHandle("Lingvar.dll")), LingvarModule());
}

TEST(LingvarLoadingTest, ServiceNameIsComparedByteForByte) {
    HMODULE module = LingvarModule();
    ASSERT_NE(module, nullptr);
    GetServiceObjectProc getServiceObject = Export<GetServiceObjectProc>(module, "GetServiceObject");
    ASSERT_NE(getServiceObject, nullptr);

    void* object = getServiceObject("CLingvar", "");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object, static_cast<void*>(Lingvar()));
    EXPECT_EQ(getServiceObject("CLingvar", nullptr), object);  // the parameter is not read

    // Case changes, a trailing space, a shorter and a longer name, the bare module name and the
    // empty string must all be refused.
    const char* others[] = {"clingvar", "CLINGVAR", "CLingVar", "CLingvar ", "CLingva", "CLingvarX", "Lingvar", ""};
    for (const char* name : others) EXPECT_EQ(getServiceObject(name, ""), nullptr) << name;
    EXPECT_EQ(getServiceObject(nullptr, ""), nullptr);
    // The class part of a dotted name goes through the same exact comparison.
    EXPECT_EQ(HostGetObject("Lingvar.clingvar", ""), nullptr);
}

TEST(LingvarLoadingTest, ReleaseLeavesTheObjectInService) {
    ILangInterface* lingvar = Lingvar();
    ASSERT_NE(lingvar, nullptr);
    // After Release the object must still answer with string 4370, and the host must still hand
    // out the same pointer.
    lingvar->Release();
    EXPECT_STREQ(lingvar->GetString(4370).GetString(), "自选");
    EXPECT_EQ(Lingvar(), lingvar);
}

// Lines of log\Lingvar.log (the logging stand-in writes "<level>\t<text>" beside the library).
std::string LingvarLog() { return testsupport::ReadWholeFile(testsupport::ProgramFolder() + "log\\Lingvar.log"); }

// The source line of the first "<line>><name> BEGIN:"-style trace, or "" when there is none.
std::string TracedLine(const std::string& log, const std::string& tail) {
    // Takes the text between the tab before the first occurrence of tail and the tail itself. For
    // "5000\t42>InitEntity  BEGIN:\n" and the tail ">InitEntity  BEGIN:\n" the result is "42".
    size_t at = log.find(tail);
    if (at == std::string::npos) return "";
    size_t start = log.rfind('\t', at);
    if (start == std::string::npos) return "";
    std::string head = log.substr(start + 1, at - start - 1);  // "<line>"
    return head;
}

TEST(LingvarLoadingTest, EntryPointsTraceBeginAndEndAtLevel5000) {
    HMODULE module = LingvarModule();  // loaded, so InitEntity has run
    EntityProc uninitEntity = Export<EntityProc>(module, "UninitEntity");
    EntityProc initEntity = Export<EntityProc>(module, "InitEntity");
    ASSERT_NE(uninitEntity, nullptr);
    ASSERT_NE(initEntity, nullptr);
    // Deleting the log leaves only the traces of the two calls below to be read.
    DeleteFileA((testsupport::ProgramFolder() + "log\\Lingvar.log").c_str());

    EXPECT_EQ(uninitEntity(), 1);
    EXPECT_EQ(initEntity(), 1);  // back in service for the other tests
    std::string log = LingvarLog();
    for (const char* name : {"UninitEntity", "InitEntity"}) {
        // The begin trace has two spaces before BEGIN, and the end trace built below has one space
        // before END.
        std::string begin = TracedLine(log, std::string(">") + name + "  BEGIN:\n");
        ASSERT_FALSE(begin.empty()) << name << "\n" << log;
        // The begin line must be at level 5000, that is "5000", a tab, then the source line.
        EXPECT_NE(log.find(std::string("5000\t") + begin + ">" + name + "  BEGIN:\n"), std::string::npos) << log;
        // The exit line carries the same source line and the elapsed milliseconds.
        std::string endTail = std::string(">") + name + " END:";
        EXPECT_EQ(TracedLine(log, endTail), begin) << log;
        size_t end = log.find(endTail);
        ASSERT_NE(end, std::string::npos);
        // The character right after "END:" must be a digit, the first of the elapsed milliseconds.
        EXPECT_TRUE(isdigit(static_cast<unsigned char>(log[end + endTail.size()]))) << log;
    }
    // The uninit trace must end before the init trace begins.
    EXPECT_LT(log.find(">UninitEntity END:"), log.find(">InitEntity  BEGIN:"));
}

TEST(LingvarLoadingTest, GdiPlusComesBackAfterUninitEntity) {
    HMODULE module = LingvarModule();
    EntityProc uninitEntity = Export<EntityProc>(module, "UninitEntity");
    ASSERT_NE(uninitEntity, nullptr);
    ILangInterface* lingvar = Lingvar();
    // A bitmap decoded before UninitEntity and one decoded after it must both exist, so decoding
    // still works once the module has been uninitialised.
    HBITMAP before = lingvar->GetPngBitmap(3069, TRUE);
    EXPECT_NE(before, nullptr);
    uninitEntity();
    HBITMAP after = lingvar->GetPngBitmap(3069, TRUE);
    EXPECT_NE(after, nullptr);
    DeleteObject(before);
    DeleteObject(after);
    // InitEntity puts the module back in its initialised state for the tests that follow.
    Export<EntityProc>(module, "InitEntity")();
}

TEST(MarventLoadingTest, ServesTheTradeDefaultDocumentAndNothingElse) {
    // Marvent exposes the same interface but answers GetXml only for document 4009.
    ILangInterface* marvent = static_cast<ILangInterface*>(HostGetObject("Marvent.Marvent", ""));
    ASSERT_NE(marvent, nullptr);
    EXPECT_EQ(HostGetObject("Marvent.marvent", ""), nullptr);
    EXPECT_EQ(HostGetObject("Marvent.CLingvar", ""), nullptr);

    std::string expected = lingvartest::BuiltFile("xml\\TradeDefault.xml");
    ASSERT_FALSE(expected.empty());
    char* document = marvent->GetXml(4009);
    ASSERT_NE(document, nullptr);
    // TakeXml copies one byte past the expected length, so the comparison also checks the
    // terminating zero.
    EXPECT_EQ(lingvartest::TakeXml(marvent, document, expected.size()), expected + std::string(1, '\0'));

    const UINT others[] = {3017, 3027, 4370, 4010, 0};
    // Other document ids, a string id and zero give nothing.
    for (UINT id : others) EXPECT_EQ(marvent->GetXml(id), nullptr) << id;
    EXPECT_TRUE(marvent->GetString(4370).IsEmpty());
    EXPECT_EQ(marvent->GetPngBitmap(3069, TRUE), nullptr);
    // Freeing a null buffer must return normally.
    marvent->FreeBuffer(nullptr, true);
}

}  // namespace
