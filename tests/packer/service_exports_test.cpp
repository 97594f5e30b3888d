// The library's exports and its service object, reached the way callers reach them: the DLL
// loaded by path and its undecorated export names.
#include <gtest/gtest.h>

#include <string.h>

#include "bundrel_library.h"
#include "pack_handles.h"

namespace packtest {
namespace {

// Bundrel() gives the loaded module and the three exports bound from it; a null export means its
// name did not resolve.
TEST(PackServiceExports, BindsEveryExportByUndecoratedName) {
    const BundrelLibrary& library = Bundrel();
    ASSERT_NE(library.module, nullptr);
    EXPECT_NE(library.init, nullptr);
    EXPECT_NE(library.instance, nullptr);
    EXPECT_NE(library.info, nullptr);
}

TEST(PackServiceExports, DescribesItsOneService) {
    const BundrelLibrary& library = Bundrel();
    ASSERT_NE(library.info, nullptr);
    SERVICE_INFO info;
    // Filling with 0x5a means any field the call leaves unwritten fails the checks below.
    memset(&info, 0x5a, sizeof info);
    // Index 1 is past the single service and yields 0; index 0 yields 1 even with no struct to
    // fill.
    EXPECT_EQ(library.info(1, &info), 0);
    EXPECT_EQ(library.info(0, nullptr), 1);

    ASSERT_EQ(library.info(0, &info), 1);
    EXPECT_EQ(info.nInterfaceId, 7);
    EXPECT_EQ(info.nVersion, 20051207);
    // The entry points in the info must be the same functions bound by name.
    EXPECT_EQ(info.pfnInit, library.init);
    EXPECT_EQ(info.pfnInstance, library.instance);
    EXPECT_EQ(info.nReserved, 0);
    EXPECT_STREQ(info.szInterfaceName, "IPackService");
}

TEST(PackServiceExports, HandsOutOneServiceWhateverTheOrderOfCalls) {
    const BundrelLibrary& library = Bundrel();
    ASSERT_NE(library.instance, nullptr);
    // Instance is called before init and must already give the service.
    IPackService* first = library.instance(nullptr);
    ASSERT_NE(first, nullptr);
    // Init may be called repeatedly, each call returning 0, and the argument to instance makes no
    // difference.
    EXPECT_EQ(library.init(nullptr), 0);
    EXPECT_EQ(library.init(nullptr), 0);
    EXPECT_EQ(library.instance(reinterpret_cast<void*>(1)), first);
    // AddRef and Release return 0 and leave the service in place: instance still hands out the
    // same pointer after them.
    EXPECT_EQ(first->AddRef(), 0);
    EXPECT_EQ(first->Release(), 0);
    EXPECT_EQ(library.instance(nullptr), first);
}

TEST(PackServiceExports, AnswersOnlyItsOwnInterfaceId) {
    IPackService* service = Service();
    ASSERT_NE(service, nullptr);
    void* result = reinterpret_cast<void*>(1);
    int id = 7;
    // Id 7 matches nInterfaceId and yields 1 with the service written out; any other id yields 0
    // and clears the out pointer that was set to 1 beforehand.
    EXPECT_EQ(service->QueryInterface(&id, &result), 1);
    EXPECT_EQ(result, service);
    id = 8;
    EXPECT_EQ(service->QueryInterface(&id, &result), 0);
    EXPECT_EQ(result, nullptr);
}

TEST(PackServiceExports, TellsTheFormatByTheFirstByte) {
    IPackService* service = Service();
    ASSERT_NE(service, nullptr);
    // Digits, a space and 0xff mean the text format 1, '!' means the binary format 33, and other
    // bytes such as '/' and 0x05 come back as their own value.
    const struct {
        const char* pack;
        int version;
    } cases[] = {
        {"00002\x01", 1}, {"!\x01\x03", 33}, {" x", 1}, {"0", 1},
        {"/", '/'},       {"\x05", 5},       {"\xff", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(service->DetectVersion(c.pack), c.version) << c.pack;
    }
}

TEST(PackServiceExports, MakesAndFreesBothKinds) {
    IPackService* service = Service();
    ASSERT_NE(service, nullptr);
    // Only 1 makes a text packer; 0, 2 and 33 all make the binary format 33.
    const struct {
        int asked;
        int made;
    } cases[] = {{1, 1}, {33, 33}, {0, 33}, {2, 33}};
    for (const auto& c : cases) {
        Packer packer(c.asked);
        ASSERT_NE(packer.get(), nullptr);
        EXPECT_EQ(packer->FormatVersion(), c.made) << c.asked;
    }
    // Deleting a null packer or unpacker must be accepted.
    service->DeletePacker(nullptr);
    service->DeleteUnPacker(nullptr);
}

TEST(PackServiceExports, RefusesPacksItCannotOpen) {
    IPackService* service = Service();
    ASSERT_NE(service, nullptr);
    // Null bytes, a binary header cut short and an empty pack all yield no unpacker.
    EXPECT_EQ(service->CreateUnPacker(nullptr, 10), nullptr);
    char truncatedBinary[] = "!\x01\x03";
    EXPECT_EQ(service->CreateUnPacker(truncatedBinary, 3), nullptr);
    char empty[] = "";
    EXPECT_EQ(service->CreateUnPacker(empty, 0), nullptr);
}

TEST(PackServiceExports, OpensEachKindWithItsOwnUnpacker) {
    Packer text(1);
    text->StartPack();
    text->DefineField("a", 'S', 10, 0);
    text->PutText("x");
    text->FinishPack();
    Packer binary(33);
    binary->StartPack();
    binary->DefineField("a", 'S', 10, 0);
    binary->PutText("x");
    binary->FinishPack();

    // The service picks each pack's unpacker from its first byte, so both read the same value
    // through their own format.
    UnPacker fromText(text.Bytes());
    UnPacker fromBinary(binary.Bytes());
    ASSERT_NE(fromText.get(), nullptr);
    ASSERT_NE(fromBinary.get(), nullptr);
    EXPECT_EQ(fromText->FormatVersion(), 1);
    EXPECT_EQ(fromBinary->FormatVersion(), 33);
    EXPECT_STREQ(fromText->TextValue("a"), "x");
    EXPECT_STREQ(fromBinary->TextValue("a"), "x");
}

}  // namespace
}  // namespace packtest
