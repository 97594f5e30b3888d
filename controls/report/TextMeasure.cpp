/*
 * Builds DrawText format flags from an alignment and a text mode, splits text into words, and
 * answers text heights through a cache that keeps DrawTextA calls few. CalcTextHeight splits the
 * text into lines at '\r' and '\n', then looks up each line's height in a per-width list of
 * (length, height) pairs and measures only on a miss. Single-line formats keep one height for
 * every text. Reset clears both caches, and nothing else does, so a cached height stays in use
 * whatever DC, font or text is passed later.
 */
#include "TextMeasure.h"

#include <algorithm>
#include <cstring>

UINT MakeTextFormat(UINT format, int align, int textMode) {
    format |= DT_WORDBREAK | DT_EXTERNALLEADING | DT_NOPREFIX;
    switch (align) {
    // Clearing both centre and right leaves DT_LEFT, which is zero.
    case 1: format &= ~(DT_CENTER | DT_RIGHT); break;
    case 2: format = (format | DT_CENTER) & ~DT_RIGHT; break;
    case 3: format = (format | DT_RIGHT) & ~DT_CENTER; break;
    default: break;
    }
    if (textMode == 1) format |= DT_SINGLELINE | DT_WORD_ELLIPSIS;
    if (textMode == 2) format &= ~(DT_SINGLELINE | DT_WORD_ELLIPSIS);
    return format;
}

int SplitText(const char* text, std::vector<std::string>& out, char delimiter) {
    out.clear();
    if (!text) return 0;
    std::string word;
    // Tabs and the terminator also end a word, and runs of separators add no empty words:
    // "a\t\tb," with delimiter ',' gives {"a","b"} and returns 2.
    for (const char* p = text;; ++p) {
        char ch = *p;
        if (ch != '\t' && ch != '\0' && ch != delimiter) {
            word += ch;
        } else {
            if (!word.empty()) out.push_back(word);
            word.clear();
        }
        // The terminator is handled above first, so a trailing word is flushed before the loop
        // ends.
        if (ch == '\0') break;
    }
    return static_cast<int>(out.size());
}

void CTextRangeCalcer::Reset() {
    m_nSingleLineHeight = -1;
    m_vecWidthCaches.clear();
}

// Works on a copy so the caller's rect is untouched; the copy's height is the measured height only
// when format carries DT_CALCRECT.
int CTextRangeCalcer::Measure(HDC dc, const char* text, int length, const RECT* rect, UINT format) {
    RECT copy = *rect;
    ++m_nMeasures;
    ::DrawTextA(dc, text, length, &copy, format);
    return copy.bottom - copy.top;
}

int CTextRangeCalcer::CalcTextHeight(HDC dc, const char* text, RECT* rect, UINT format) {
    if (!rect) return 0;
    if (format & DT_SINGLELINE) {
        // The first call's text sets the height, and later single-line calls return it for any
        // text or width.
        if (m_nSingleLineHeight < 0)
            m_nSingleLineHeight = Measure(dc, text ? text : "", text ? static_cast<int>(std::strlen(text)) : 0, rect, format);
        return m_nSingleLineHeight;
    }
    std::vector<std::string> parts, pieces, lines;
    // Example: "ab\r\n\r\ncd" gives parts {"ab","\n","\ncd"} and lines {"ab","","cd"}; "a\n\nb"
    // gives only {"a","b"}, and tabs never count toward a line's length.
    SplitText(text, parts, '\r');
    for (const std::string& part : parts) {
        if (SplitText(part.c_str(), pieces, '\n') == 0)
            lines.push_back(std::string());
        else
            lines.insert(lines.end(), pieces.begin(), pieces.end());
    }
    int width = rect->right - rect->left;
    // The cache key is the width alone; format is not part of it.
    auto entry = std::find_if(m_vecWidthCaches.begin(), m_vecWidthCaches.end(),
                              [width](const WidthEntry& e) { return e.width == width; });
    if (entry == m_vecWidthCaches.end()) {
        m_vecWidthCaches.push_back(WidthEntry{width, {}});
        entry = m_vecWidthCaches.end() - 1;
    }
    int total = 0;
    for (const std::string& line : lines) {
        int length = static_cast<int>(line.size());
        auto& pairs = entry->lineHeights;
        int height = -1;
        for (size_t i = 0; i < pairs.size(); ++i) {
            if (pairs[i].first == length) {
                height = pairs[i].second;
                break;
            }
            // A length strictly between two cached neighbours of equal height reuses that height:
            // with (10,16) and (40,16), a 25-char line gets 16 without measuring, but with (40,32)
            // it is measured.
            if (i > 0 && pairs[i - 1].first < length && length < pairs[i].first &&
                pairs[i - 1].second == pairs[i].second) {
                height = pairs[i].second;
                break;
            }
        }
        if (height < 0) {
            height = Measure(dc, line.c_str(), length, rect, format);
            pairs.emplace_back(length, height);
            // Keeps the pairs in ascending length, which the neighbour test above relies on; an
            // exact hit never reaches here, so lengths stay unique.
            std::sort(pairs.begin(), pairs.end());
        }
        total += height;
    }
    return total;
}
