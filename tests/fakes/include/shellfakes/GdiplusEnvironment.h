// GDI+ for a whole test program, as the application starts it for the whole process. A test
// program registers it once: ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment).
#pragma once

#include <windows.h>

#include <gdiplus.h>
#include <gtest/gtest.h>

namespace shellfakes {

class GdiplusEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(m_token); }

private:
    ULONG_PTR m_token = 0;
};

}  // namespace shellfakes
