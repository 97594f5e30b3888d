// MD5 against the test suite of RFC 1321, over GBK bytes, and fed in chunks.
#include "shell/MD5.h"

#include <gtest/gtest.h>
#include <string>

// Each row compares the lowercase hex text from MD5HexOfString with the expected digest, and
// streaming the input text into the failure message names the failing row.
TEST(MD5Test, MatchesTheReferenceSuite) {
    struct Case { const char* text; const char* digest; } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.digest, MD5HexOfString(c.text)) << c.text;
}

TEST(MD5Test, DigestsChineseTextOverItsGbkBytes) {
    // These digests hold only if the literals reach MD5 as GBK bytes, so the file's source and
    // execution character sets decide whether this test can pass.
    EXPECT_STREQ("bcce109775e8e1972e9f5fcda3e12895", MD5HexOfString("中文"));
    EXPECT_STREQ("fd404488ced2539dc7c3288478895e51", MD5HexOfString("密码Abc123"));
}

TEST(MD5Test, GivesTheSameDigestForAnySplitOfTheInput) {
    std::string input;
    // The char cast of i * 7 wraps and produces zero bytes as well, so Update and MD5OfBytes must
    // work from the given length and not stop at a NUL.
    for (int i = 0; i < 1000; ++i) input += static_cast<char>(i * 7);
    const std::string whole = MD5OfBytes(input.data(), static_cast<unsigned>(input.size()), FALSE);
    // 63, 64 and 65 land just before, on and just after the 64-byte block boundary, and 55 and 56
    // sit around the point where MD5 padding must spill into an extra block.
    for (unsigned chunk : {1u, 3u, 55u, 56u, 63u, 64u, 65u, 200u}) {
        CMD5 md5;
        for (size_t at = 0; at < input.size(); at += chunk)
            md5.Update(input.data() + at, static_cast<unsigned>(std::min<size_t>(chunk, input.size() - at)));
        EXPECT_EQ(whole, md5.Final(FALSE)) << chunk;
    }
    CMD5 reused;
    reused.Update("abc", 3);
    reused.Final(FALSE);
    reused.Update("abc", 3);
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", reused.Final(FALSE));  // starts over after Final
}

TEST(MD5Test, GivesRawBytesOnRequest) {
    // TRUE asks for the 16 raw digest bytes instead of hex text, so the first and last bytes equal
    // the first and last hex pairs of the digest of "abc".
    std::string raw = MD5OfBytes("abc", 3, TRUE);
    ASSERT_EQ(16u, raw.size());
    EXPECT_EQ('\x90', raw[0]);
    EXPECT_EQ('\x72', raw[15]);
}
