// Quote grid repaint speed. Both sides take the same 10,000 updates (the same random cells and
// values, formatted by the same formatter) and, after every 100, paint the 40 visible data rows
// of 20 columns and the header into one 32-bit memory context: the grid through its OnDraw, the
// reference with one ExtTextOut per cell (opaque background, clipped to the cell).
// The program runs as the host (Tavlen.exe with the host's exports, in its own folder beside the
// configuration plug-in), so that colouring asks the quote configuration as it does in the shell.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "shell/common/QuoteNumberFormat.h"
#include "testsupport/Bitmaps.h"
#include "TestHost.h"
#include "wexgrid/QVGridCtrl.h"

namespace {

const int kRows = 5000;
const int kCols = 20;
const int kVisibleRows = 40;
const int kUpdates = 10000;
const int kBatch = 100;
const int kRowHeight = 20;
const int kColWidth = 64;

struct Update {
    int row;
    int col;
    long value;
};

std::vector<Update> MakeUpdates() {
    std::mt19937 random(20261214);
    std::vector<Update> updates;
    for (int i = 0; i < kUpdates; ++i) {
        // Most quotes arrive for the rows on screen; the rest anywhere in the list.
        int row = (i % 4 == 0) ? 1 + static_cast<int>(random() % kRows) : 1 + static_cast<int>(random() % kVisibleRows);
        updates.push_back({row, 1 + static_cast<int>(random() % (kCols - 1)), static_cast<long>(90000 + random() % 20000)});
    }
    return updates;
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    Canvas(int width, int height) {
        void* bits = nullptr;
        bitmap = testsupport::CreateTopDownDib(width, height, &bits);
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, bitmap);
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
};

double RunGrid(CQVGridCtrl& grid, CDC& dc, const std::vector<Update>& updates) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    for (size_t i = 0; i < updates.size(); ++i) {
        const Update& u = updates[i];
        grid.UpdateCellText(u.row, u.col, u.value, 100000L, 1000L, 2, 0x300 << 16, nullptr);
        if ((i + 1) % kBatch == 0) grid.OnDraw(&dc);
    }
    GdiFlush();
    QueryPerformanceCounter(&end);
    return Seconds(start, end);
}

double RunReference(std::vector<std::string>& texts, HDC dc, HFONT font, const std::vector<Update>& updates) {
    LARGE_INTEGER start, end;
    char buffer[64];
    QueryPerformanceCounter(&start);
    HGDIOBJ oldFont = SelectObject(dc, font);
    for (size_t i = 0; i < updates.size(); ++i) {
        const Update& u = updates[i];
        std::memset(buffer, 0, sizeof buffer);
        FormatLongValue(u.value, 100000L, 1000L, 2, buffer, 0x300);
        std::string& text = texts[static_cast<size_t>(u.row) * kCols + static_cast<size_t>(u.col)];
        if (text != buffer) text = buffer;
        if ((i + 1) % kBatch != 0) continue;
        for (int r = 0; r <= kVisibleRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                RECT cell = {c * kColWidth, r * kRowHeight, (c + 1) * kColWidth - 1, (r + 1) * kRowHeight - 1};
                const std::string& shown = texts[static_cast<size_t>(r) * kCols + static_cast<size_t>(c)];
                SetBkColor(dc, r == 0 || c == 0 ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW));
                ExtTextOutA(dc, cell.left + 3, cell.top + 3, ETO_OPAQUE | ETO_CLIPPED, &cell, shown.c_str(),
                            static_cast<UINT>(shown.size()), nullptr);
            }
        }
    }
    SelectObject(dc, oldFont);
    GdiFlush();
    QueryPerformanceCounter(&end);
    return Seconds(start, end);
}

}  // namespace

int main() {
    const int width = kCols * kColWidth;
    const int height = (kVisibleRows + 1) * kRowHeight;
    const char* cls = AfxRegisterWndClass(0);
    CWnd parent;
    parent.CreateEx(0, cls, "bench", WS_POPUP, 0, 0, width + 40, height + 40, nullptr, nullptr);
    CQVGridCtrl grid(kRows + 1, kCols, 1, 1);
    // The client area holds exactly the header and 40 rows of 20 columns.
    grid.Create(CRect(0, 0, width, height), &parent, 1, WS_CHILD | WS_VISIBLE);
    ::ShowScrollBar(grid.m_hWnd, SB_BOTH, FALSE);
    RECT client;
    ::GetClientRect(grid.m_hWnd, &client);
    grid.SetWindowPos(nullptr, 0, 0, width + (width - client.right), height + (height - client.bottom), SWP_NOZORDER);
    // Headers widen their columns; quote texts do not (a live list keeps its column widths).
    grid.SetAutoSizeStyle(GVS_HEADER);
    for (int r = 0; r <= kRows; ++r) grid.SetRowHeight(r, kRowHeight);
    for (int c = 0; c < kCols; ++c) grid.SetColumnWidth(c, kColWidth);
    std::vector<std::string> texts(static_cast<size_t>(kRows + 1) * kCols);
    char buffer[64];
    for (int r = 0; r <= kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            if (r == 0)
                std::snprintf(buffer, sizeof buffer, "Col %d", c);
            else if (c == 0)
                std::snprintf(buffer, sizeof buffer, "%06d", 600000 + r);
            else
                FormatLongValue(100000L, 100000L, 1000L, 2, buffer, 0x300);
            grid.SetItemText(r, c, buffer);
            texts[static_cast<size_t>(r) * kCols + static_cast<size_t>(c)] = buffer;
        }
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c < kCols; c += 2) grid.SetItemState(r, c, grid.GetItemState(r, c) | 0x1000);

    std::vector<Update> updates = MakeUpdates();
    Canvas canvas(width, height);
    CDC dc;
    dc.Attach(canvas.dc);
    HFONT font = static_cast<HFONT>(grid.GetDefaultCell(FALSE, FALSE)->GetFontObject()->m_hObject);

    double gridBest = 1e9, referenceBest = 1e9;
    for (int round = 0; round < 3; ++round) {
        std::vector<Update> shifted = updates;
        for (Update& u : shifted) u.value += round;   // every round changes the texts again
        double g = RunGrid(grid, dc, shifted);
        double r = RunReference(texts, canvas.dc, font, shifted);
        if (g < gridBest) gridBest = g;
        if (r < referenceBest) referenceBest = r;
    }
    // Where the grid's time goes: the updates alone, and the repaints alone.
    LARGE_INTEGER a, b;
    QueryPerformanceCounter(&a);
    for (size_t i = 0; i < updates.size(); ++i)
        grid.UpdateCellText(updates[i].row, updates[i].col, updates[i].value + 7, 100000L, 1000L, 2, 0x300 << 16, nullptr);
    QueryPerformanceCounter(&b);
    double updatesOnly = Seconds(a, b);
    QueryPerformanceCounter(&a);
    for (int i = 0; i < kUpdates / kBatch; ++i) grid.OnDraw(&dc);
    GdiFlush();
    QueryPerformanceCounter(&b);
    double drawsOnly = Seconds(a, b);
    dc.Detach();
    int coloured = 0;
    for (int r = 1; r <= kVisibleRows; ++r)
        for (int c = 1; c < kCols; c += 2)
            if (grid.GetItemFgColour(r, c) != static_cast<COLORREF>(CLR_DEFAULT)) ++coloured;
    std::printf("cells of the first %d rows coloured through the quote configuration: %d\n", kVisibleRows, coloured);
    std::printf("grid parts: %d updates %.1f ms, %d repaints %.1f ms\n", kUpdates, updatesOnly * 1000.0, kUpdates / kBatch,
                drawsOnly * 1000.0);
    std::printf("quote grid: %d x %d, %d updates, repaint of %d rows every %d\n", kRows, kCols, kUpdates, kVisibleRows, kBatch);
    std::printf("grid (UpdateCellText + OnDraw):      %8.1f ms\n", gridBest * 1000.0);
    std::printf("reference (format + ExtTextOut):     %8.1f ms\n", referenceBest * 1000.0);
    std::printf("ratio grid / reference:              %8.2f  (goal: within 3.00)\n", gridBest / referenceBest);
    return 0;
}
