// The drawing object cache: hits return the same object, misses make one at the front, trims
// delete the oldest whatever was used last.
#include <gtest/gtest.h>

#include <cstring>

#include "GdiObjCache.h"

namespace {

// Starts from an all-zero LOGFONTA so that only height, character set and face set two fonts
// apart; strncpy copies at most LF_FACESIZE - 1 characters, so the last byte stays zero from the
// memset and the face is always terminated.
LOGFONTA Font(const char* face, int height = -12) {
    LOGFONTA font;
    std::memset(&font, 0, sizeof font);
    font.lfHeight = height;
    font.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

// GetObjectType returns zero once a handle no longer names a drawing object, so this tells whether
// the cache has deleted it.
bool IsLive(HGDIOBJ object) { return ::GetObjectType(object) != 0; }

TEST(GdiObjCache, PensDifferingOnlyInStyleAreTwoAndARepeatIsAHit) {
    CGdiObjCache cache;
    HPEN solid = cache.GetPen(RGB(1, 2, 3), PS_SOLID, 1);
    HPEN dash = cache.GetPen(RGB(1, 2, 3), PS_DASH, 1);
    EXPECT_NE(solid, dash);
    EXPECT_EQ(solid, cache.GetPen(RGB(1, 2, 3), PS_SOLID, 1));
    EXPECT_EQ(2u, cache.PenCount());
}

// Black is made first and ten reds after it; asking for black again is a hit but does not save it,
// so Trim, which keeps ten, deletes it as the oldest made. Asking once more makes a new live brush
// and brings the count back to eleven.
TEST(GdiObjCache, TrimKeepsTheTenMadeLastAndDeletesTheFirst) {
    CGdiObjCache cache;
    HBRUSH first = cache.GetBrush(RGB(0, 0, 0));
    for (int i = 1; i <= 10; ++i) cache.GetBrush(RGB(i, 0, 0));
    // Between trims the eleventh-place object is still found.
    EXPECT_EQ(first, cache.GetBrush(RGB(0, 0, 0)));
    EXPECT_EQ(11u, cache.BrushCount());
    cache.Trim();
    EXPECT_EQ(10u, cache.BrushCount());
    EXPECT_FALSE(IsLive(first));
    HBRUSH again = cache.GetBrush(RGB(0, 0, 0));
    EXPECT_TRUE(IsLive(again));
    EXPECT_EQ(11u, cache.BrushCount());
}

// Three separate keys come out: two faces that differ only in case, and the lowercase face at a
// second height; repeating the first request is a hit.
TEST(GdiObjCache, FaceNamesCompareWithCase) {
    CGdiObjCache cache;
    HFONT lower = cache.GetFont(Font("arial"));
    HFONT upper = cache.GetFont(Font("Arial"));
    EXPECT_NE(lower, upper);
    EXPECT_EQ(lower, cache.GetFont(Font("arial")));
    EXPECT_NE(lower, cache.GetFont(Font("arial", -14)));
    EXPECT_EQ(3u, cache.FontCount());
}

// After SetCapacity(0), every handle taken earlier must name no object.
TEST(GdiObjCache, CapacityZeroEmptiesEveryListAndDeletesTheObjects) {
    CGdiObjCache cache;
    HPEN pen = cache.GetPen(RGB(9, 9, 9), PS_SOLID, 2);
    HBRUSH brush = cache.GetBrush(RGB(9, 9, 9));
    HFONT font = cache.GetFont(Font("Tahoma"));
    cache.SetCapacity(0);
    EXPECT_EQ(0u, cache.PenCount() + cache.BrushCount() + cache.FontCount());
    EXPECT_FALSE(IsLive(pen));
    EXPECT_FALSE(IsLive(brush));
    EXPECT_FALSE(IsLive(font));
}

}  // namespace
