// Report speed. Sorting a 100,000-row data grid by a number column and by a text column, against
// std::stable_sort of the same keys held in plain vectors; and the layout pass of 1,000 rows of
// 10 columns with wrapping texts, first with an empty text-height cache and then with a warm one.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "wexgrid/ZebraReport.h"

namespace {

// Gives the counter in seconds from an arbitrary origin, so only the difference of two calls means
// anything.
double Now() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Dispatches every queued message without waiting, so whatever the windows have queued is handled
// inside the interval being timed.
void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// The copy is made before the clock starts, so every round sorts the same unsorted keys; both
// orders use the same stable algorithm.
template <class Key>
double ReferenceSort(const std::vector<Key>& keys, bool ascending) {
    std::vector<Key> copy = keys;
    double start = Now();
    if (ascending)
        std::stable_sort(copy.begin(), copy.end(), [](const Key& a, const Key& b) { return a < b; });
    else
        std::stable_sort(copy.begin(), copy.end(), [](const Key& a, const Key& b) { return b < a; });
    return Now() - start;
}

}  // namespace

int main() {
    const int kRows = 100000;
    CWnd parent;
    parent.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP, 0, 0, 1000, 800, nullptr, nullptr);

    // ---- sorting
    CZebraReport report;
    RECT place = {0, 0, 900, 700};
    report.CreateControl(1, &parent, &place, TRUE);
    // Column 0 compares as numbers and column 1 as text, matching the double and string keys of
    // the reference sorts.
    GRID_COLUMN columns[2];
    columns[0].pfnLessThan = &_NumberLessThan;
    columns[1].pfnLessThan = &_StringLessThan;
    report.InitColumns(columns, 2);
    std::mt19937 random(7);
    std::vector<std::string> texts;
    std::vector<double> numbers;
    std::vector<std::string> words;
    for (int r = 0; r < kRows; ++r) {
        char number[32], word[32];
        // The number text has two decimals, from 0.00 to 9999.99, and numbers holds strtod of that
        // same text; the word is six digits from 100000 to 999999, so text and numeric order
        // agree.
        std::snprintf(number, sizeof number, "%.2f", static_cast<double>(random() % 1000000) / 100.0);
        std::snprintf(word, sizeof word, "%06u", static_cast<unsigned>(random() % 900000 + 100000));
        texts.push_back(number);
        texts.push_back(word);
        numbers.push_back(std::strtod(number, nullptr));
        words.push_back(word);
    }
    std::vector<const char*> cells;
    // The pointers point into texts, which must not grow after this; row r's cells sit at 2r and
    // 2r+1.
    for (const std::string& t : texts) cells.push_back(t.c_str());
    report.PushRows(cells.data(), kRows, 2);
    Pump();

    double numberOurs = 1e9, textOurs = 1e9, numberReference = 1e9, textReference = 1e9;
    for (int round = 0; round < 3; ++round) {
        // Rounds go ascending, descending, ascending, and each sort starts from the order the
        // previous sort left.
        bool ascending = round % 2 == 0;
        double start = Now();
        report.Sort(0, ascending ? SORT_ASCENDING : SORT_DESCENDING);
        numberOurs = std::min(numberOurs, Now() - start);
        start = Now();
        report.Sort(1, ascending ? SORT_ASCENDING : SORT_DESCENDING);
        textOurs = std::min(textOurs, Now() - start);
        numberReference = std::min(numberReference, ReferenceSort(numbers, ascending));
        textReference = std::min(textReference, ReferenceSort(words, ascending));
        Pump();
    }
    std::printf("sort %d rows by a number column: report %7.1f ms, std::stable_sort of the keys %7.1f ms, ratio %.2f (goal: within 2.00)\n",
                kRows, numberOurs * 1000, numberReference * 1000, numberOurs / numberReference);
    std::printf("sort %d rows by a text column:   report %7.1f ms, std::stable_sort of the keys %7.1f ms, ratio %.2f (goal: within 2.00)\n",
                kRows, textOurs * 1000, textReference * 1000, textOurs / textReference);

    // ---- layout
    CZebraReport layout;
    layout.CreateControl(2, &parent, &place, TRUE);
    GRID_COLUMN ten[10];
    for (int c = 0; c < 10; ++c) ten[c].nWidth = 80;
    layout.InitColumns(ten, 10);
    REPORT_GLOBALINFO info;
    info.nCellTextMode = TEXTMODE_WRAP;
    layout.SetGlobalInfo(&info);
    std::vector<std::string> wrapped;
    for (int r = 0; r < 1000; ++r)
        for (int c = 0; c < 10; ++c) wrapped.push_back(std::string(5 + (r * 7 + c * 13) % 60, 'a' + (r + c) % 26));
    std::vector<const char*> wrappedCells;
    for (const std::string& t : wrapped) wrappedCells.push_back(t.c_str());
    // The first measurement covers PushRows and the pump together.
    double start = Now();
    layout.PushRows(wrappedCells.data(), 1000, 10);
    Pump();
    double first = Now() - start;
    double warm = 1e9;
    for (int round = 0; round < 3; ++round) {
        layout.SetGlobalInfo(&info);   // every row is measured again; the height cache stays
        // The clock starts after SetGlobalInfo, so only the pump is timed.
        start = Now();
        Pump();
        warm = std::min(warm, Now() - start);
    }
    std::printf("layout of 1000 rows x 10 wrapping columns: %.1f ms per pass with an empty height cache, %.1f ms with a warm one (%d passes)\n",
                first * 1000, warm * 1000, layout.GetLayoutPassCount());
    return 0;
}
