// How the report turns alignments and text modes into DrawText formats, and the per-report
// cache that answers text heights at a width with few DrawText measurements.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

// Adds the report's fixed flags (word break, external leading, no prefix), an alignment
// (1 left, 2 centre, 3 right, else unchanged) and a text mode (1 one line with word ellipsis,
// 2 wrapped, else unchanged) to format.
UINT MakeTextFormat(UINT format, int align, int textMode);

// Splits text into words at tabs and at delimiter; empty words are dropped. The word count.
int SplitText(const char* text, std::vector<std::string>& out, char delimiter);

class CTextRangeCalcer {
public:
    CTextRangeCalcer() : m_nSingleLineHeight(-1) {}
    virtual ~CTextRangeCalcer() {}

    // Height of text drawn with format (DT_CALCRECT included) as wide as rect.
    int CalcTextHeight(HDC dc, const char* text, RECT* rect, UINT format);
    void Reset();
    // DrawText measurements made so far (for tests and the bench).
    int MeasureCount() const { return m_nMeasures; }

private:
    struct WidthEntry {
        int width;
        std::vector<std::pair<int, int>> lineHeights;   // (length, height), ascending length
    };
    int Measure(HDC dc, const char* text, int length, const RECT* rect, UINT format);

    int m_nSingleLineHeight;
    std::vector<WidthEntry> m_vecWidthCaches;
    int m_nMeasures = 0;
};
