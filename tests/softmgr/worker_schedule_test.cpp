// The worker's tick schedule, counted on a clock of its own: heartbeat and flush every seven ticks
// from the first, the running line and the reminder every 301 ticks, one push record per tick.
#include <gtest/gtest.h>

#include <vector>

#include "ManagerNames.h"
#include "WorkerThread.h"

namespace {

struct Recording {
    int ticks = 0;
    std::vector<int> heartbeats;   // tick numbers (0-based) of each heartbeat
    std::vector<int> flushes;
    std::vector<int> running;
    std::vector<int> reminders;
    std::vector<std::pair<int, int>> posts;
    std::vector<std::pair<int, int>> queue;   // (id, kind) handed out one per tick
    DWORD slept = 0;
};

WorkerActions Recorder(Recording& r) {
    WorkerActions actions;
    actions.scanStates = [&r] { ++r.ticks; };
    actions.popPushQueue = [&r](int* kind) {
        if (r.queue.empty()) return -1;
        auto next = r.queue.front();
        r.queue.erase(r.queue.begin());
        *kind = next.second;
        return next.first;
    };
    actions.post = [&r](int code, int id) { r.posts.emplace_back(code, id); };
    actions.remindNotInstalled = [&r] { r.reminders.push_back(r.ticks - 1); };
    actions.sleep = [&r](DWORD ms) { r.slept += ms; };
    actions.flushLog = [&r] { r.flushes.push_back(r.ticks - 1); };
    actions.heartbeat = [&r] { r.heartbeats.push_back(r.ticks - 1); };
    actions.logRunning = [&r] { r.running.push_back(r.ticks - 1); };
    return actions;
}

TEST(WorkerScheduleTest, HeartbeatsSevenTicksApartAndTheRunningLineEvery301Ticks) {
    Recording r;
    CWorkerSchedule schedule(Recorder(r));
    for (int i = 0; i < 700; ++i) schedule.Tick();
    EXPECT_EQ(700u * 2000u, r.slept);
    // Counter values 0, 7, ..., 294 and then again from 0 after the 301st tick.
    std::vector<int> expected;
    for (int tick = 0; tick < 700; ++tick) {
        int counter = tick % 301;
        if (counter % 7 == 0) expected.push_back(tick);
    }
    EXPECT_EQ(expected, r.heartbeats);
    EXPECT_EQ(expected, r.flushes);
    EXPECT_EQ((std::vector<int>{300, 601}), r.running);
    EXPECT_EQ((std::vector<int>{300, 601}), r.reminders);
}

TEST(WorkerScheduleTest, HandsOnePushRecordPerTickByItsKind) {
    Recording r;
    r.queue = {{3, 32}, {4, 512}, {5, 7}, {0, 32}};
    CWorkerSchedule schedule(Recorder(r));
    for (int i = 0; i < 5; ++i) schedule.Tick();
    EXPECT_EQ((std::vector<std::pair<int, int>>{{SMC_NEW_VERSION, 3}, {SMC_UPDATE_LIST_ITEM, 4}, {SMC_NEW_VERSION, 0}}), r.posts);
}

}  // namespace
