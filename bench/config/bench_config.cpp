// One million colour reads through the colour table's slots, once every colour is cached,
// against the same lookups in a std::unordered_map: both times and their ratio.
#include <windows.h>

#include <cstdio>
#include <string>
#include <unordered_map>

#include "ConfigDocuments.h"
#include "QVConfigMgr.h"

namespace {

// With eight slots, each slot is read 1,000,000 / 8 = 125,000 times in each timed loop, so both
// loops read the same ids in the same order.
const int kReads = 1000000;

// Pairs a colour getter with the id that MakeFolder writes as element ID<id>; the timed loops call
// the getter on the colour interface, and the map uses the id as its key.
struct Slot {
    COLORREF (IQvColor::*getter)();
    WORD id;
};

const Slot kSlots[] = {
    {&IQvColor::GetUpColor, 7},          {&IQvColor::GetDownColor, 8},      {&IQvColor::GetFlatColor, 9},
    {&IQvColor::GetTipTitleBkColor, 415}, {&IQvColor::GetTipTextColor, 416}, {&IQvColor::GetTipBkColor, 417},
    {&IQvColor::GetColor3, 3},           {&IQvColor::GetColor21, 21},
};
// Derived from the array, so a slot added to kSlots also changes the i % kSlotCount cycle and the
// generated XML.
const int kSlotCount = sizeof kSlots / sizeof kSlots[0];

// Divides the tick difference by the counter frequency, e.g. 3,000,000 ticks at 10,000,000 Hz
// gives 0.3 s.
double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Creates each directory parent first, because CreateDirectoryA makes only the last level; the
// process id keeps runs apart, and the returned path ends in a backslash that every later
// concatenation relies on.
std::string MakeFolder() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + "bench-config-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    CreateDirectoryA((folder + "config").c_str(), nullptr);
    CreateDirectoryA((folder + "config\\ColorFont").c_str(), nullptr);
    std::string body = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<root><ClassicalColor><Group>";
    // The red channel is id % 256, e.g. id 415 gives RGB(159,1,2).
    for (const Slot& slot : kSlots)
        body += "<ID" + std::to_string(slot.id) + " name=\"c\" PenStyle=\"PS_SOLID\" PenWidth=\"1\" ColorValue=\"RGB(" +
                std::to_string(slot.id % 256) + ",1,2)\"/>";
    body += "</Group></ClassicalColor></root>";
    FILE* file = fopen((folder + "config\\ColorFont\\QvColor.xml").c_str(), "wb");
    if (file) {
        fwrite(body.data(), 1, body.size(), file);
        fclose(file);
    }
    return folder;
}

// Deletes in the reverse order of creation, because RemoveDirectoryA removes only empty
// directories.
void RemoveFolder(const std::string& folder) {
    DeleteFileA((folder + "config\\ColorFont\\QvColor.xml").c_str());
    RemoveDirectoryA((folder + "config\\ColorFont").c_str());
    RemoveDirectoryA((folder + "config").c_str());
    RemoveDirectoryA(folder.c_str());
}

}  // namespace

int main() {
    const std::string folder = MakeFolder();
    // The loops add every read into a volatile so their work cannot be dropped.
    volatile COLORREF sink = 0;
    double ours = 0, reference = 0;
    {
        // Scoped to the block so the documents and manager are gone before RemoveFolder deletes
        // the files.
        CConfigDocuments documents(folder.c_str());
        CQVConfigMgr manager(documents);
        IQvColor* colors = static_cast<IQVInterfaceMng&>(manager).GetColorCfg();
        std::unordered_map<WORD, COLORREF> map;
        for (const Slot& slot : kSlots) map[slot.id] = (colors->*slot.getter)();  // also fills the cache

        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        for (int i = 0; i < kReads; ++i) sink = sink + (colors->*kSlots[i % kSlotCount].getter)();
        QueryPerformanceCounter(&end);
        ours = Seconds(start, end);

        QueryPerformanceCounter(&start);
        // find never misses, since every id in kSlots was inserted above; ->second depends on
        // that.
        for (int i = 0; i < kReads; ++i) sink = sink + map.find(kSlots[i % kSlotCount].id)->second;
        QueryPerformanceCounter(&end);
        reference = Seconds(start, end);
    }
    RemoveFolder(folder);
    printf("cached colour reads by slot:       %d in %.2f ms (%.1f ns each)\n", kReads, ours * 1000,
           ours * 1e9 / kReads);
    printf("std::unordered_map lookups:         %d in %.2f ms (%.1f ns each)\n", kReads, reference * 1000,
           reference * 1e9 / kReads);
    printf("ratio (slot reads / map lookups):   %.2f (goal: at most 2)\n", reference > 0 ? ours / reference : 0.0);
    // Uses sink so the sums count; the exit code is 1 only if the total lands exactly on
    // 0xFFFFFFFF.
    return sink == 0xFFFFFFFF ? 1 : 0;
}
