// The picture message box: caption by kind, the message, and the picture of the face folder.
#include <gtest/gtest.h>

#include "MessagePromptDialog.h"
#include "ui_test_support.h"

namespace {

// Each kind gets its own dialog and driver. Kinds other than error and warning, 2 and -5 included,
// share one caption.
TEST(MessagePrompt, CaptionTellsTheKindAndTheStaticHoldsTheMessage) {
    uitest::FaceFolder face;
    // The picture is expected only when the face folder holds cry_smile.png.
    ASSERT_TRUE(face.CopySample("cry_smile.png"));
    const struct {
        int kind;
        const char* caption;
    } cases[] = {{PROMPT_KIND_ERROR, "错误"}, {PROMPT_KIND_WARNING, "警告"}, {2, "提示"}, {-5, "提示"}};
    for (const auto& c : cases) {
        CMessagePromptDialog prompt;
        uitest::ModalDriver driver(prompt, [&](HWND dialog) {
            EXPECT_EQ(c.caption, uitest::TextOf(dialog)) << c.kind;
            EXPECT_EQ("登录已过期，请重新登录", uitest::ItemText(dialog, IDC_STATIC_MESSAGE));
            EXPECT_EQ("确定", uitest::ItemText(dialog, IDOK));
            EXPECT_TRUE(prompt.HasPicture());
            uitest::Click(dialog, IDOK);
        });
        // ShowPrompt runs modally and returns IDOK once the driver clicks OK.
        EXPECT_EQ(IDOK, prompt.ShowPrompt(c.kind, "登录已过期，请重新登录"));
    }
}

TEST(MessagePrompt, MissingPictureLeavesTheTextAlone) {
    uitest::FaceFolder face;
    CMessagePromptDialog prompt;
    uitest::ModalDriver driver(prompt, [&](HWND dialog) {
        // Without the picture file the dialog still opens with its message, and HasPicture is
        // false.
        EXPECT_FALSE(prompt.HasPicture());
        EXPECT_EQ("无图", uitest::ItemText(dialog, IDC_STATIC_MESSAGE));
        uitest::Click(dialog, IDOK);
    });
    EXPECT_EQ(IDOK, prompt.ShowPrompt(PROMPT_KIND_WARNING, "无图"));
}

}  // namespace
