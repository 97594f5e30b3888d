// The simulator's file server as a connection of k9sdk.dll sees it: chunks of a file that changes
// on the server while a link is on its way through it.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "sdk_fixture.h"
#include "testsupport/Files.h"

namespace {

const int kChunk = 307200;

struct Chunk {
    std::string bytes;
    int lastPiece = -1;
};

// The answer to one chunk request of a file (soft/a.srv by default) from start; false without an answer.
bool FetchChunk(SdkConnection& connection, int start, Chunk* chunk, const char* serverPath = "soft/",
                const char* serverFile = "a.srv") {
    int handle = connection.SendForReceive(65023, {{"vc_svr_path", serverPath},
                                                   {"vc_svr_file", serverFile},
                                                   {"l_zip_chunk", "0"},
                                                   {"l_start_pos", std::to_string(start)},
                                                   {"l_data_length", std::to_string(kChunk)}});
    void* result = nullptr;
    if (handle <= 0 || connection->ReceiveBiz(handle, &result, 10000, 0) != K9_RESULT_OK) return false;
    IK9UnPacker* answer = static_cast<IK9UnPacker*>(result);
    int length = 0;
    const void* data = answer->GetRaw("vc_data", &length);
    chunk->bytes.assign(static_cast<const char*>(data), static_cast<size_t>(length));
    chunk->lastPiece = answer->GetInt("l_last_piece");
    return true;
}

}  // namespace

TEST(FileServer, AFileReplacedBetweenChunksIsServedFromItsNewBytes) {
    testsupport::ScratchFolder folder("k9sdk-files");
    std::string served = folder.MakeFolder("files\\soft") + "a.srv";
    const size_t size = 2 * kChunk + 1000;
    ASSERT_TRUE(testsupport::WriteWholeFile(served, std::string(size, 'a')));
    middlewaresim::CMiddlewareSim sim(folder.Path(), "<scenario><files root=\"files\"/></scenario>");
    SdkConnection connection(sim.Servers(), false);
    ASSERT_EQ(0, connection->Connect(10000));

    Chunk chunk;
    ASSERT_TRUE(FetchChunk(connection, 0, &chunk));
    EXPECT_EQ(std::string(kChunk, 'a'), chunk.bytes);
    EXPECT_EQ(0, chunk.lastPiece);

    // Replaced by a new file of the same size, not rewritten in place.
    ASSERT_TRUE(DeleteFileA(served.c_str()));
    ASSERT_TRUE(testsupport::WriteWholeFile(served, std::string(size, 'b')));
    ASSERT_TRUE(FetchChunk(connection, kChunk, &chunk));
    EXPECT_EQ(std::string(kChunk, 'b'), chunk.bytes);
    EXPECT_EQ(0, chunk.lastPiece);
    ASSERT_TRUE(FetchChunk(connection, 2 * kChunk, &chunk));
    EXPECT_EQ(std::string(1000, 'b'), chunk.bytes);
    EXPECT_EQ(1, chunk.lastPiece);
}

// The folder asked for ends in 運 (DF 5C), whose second byte is the byte of '\', and has no
// closing separator of its own.
TEST(FileServer, AFolderNamedWithATrailByteLikeABackslashIsJoinedToItsFile) {
    testsupport::ScratchFolder folder("k9sdk-files");
    ASSERT_TRUE(testsupport::WriteWholeFile(folder.MakeFolder("files\\soft\\海運") + "運.srv", "abc"));
    middlewaresim::CMiddlewareSim sim(folder.Path(), "<scenario><files root=\"files\"/></scenario>");
    SdkConnection connection(sim.Servers(), false);
    ASSERT_EQ(0, connection->Connect(10000));

    Chunk chunk;
    ASSERT_TRUE(FetchChunk(connection, 0, &chunk, "soft/海運", "運.srv"));
    EXPECT_EQ("abc", chunk.bytes);
    EXPECT_EQ(1, chunk.lastPiece);
}
