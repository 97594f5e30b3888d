/*
 * A process-wide log of calls, one line each, is kept together with the name of a single entry
 * point made to fail. Both sit behind one mutex in a record created on first use, so any thread
 * may record or query.
 */
#include "CallLog.h"

#include <mutex>

namespace ipcorn {

namespace {

// Never destroyed: threads may still record while the process ends.
struct Record {
    std::mutex lock;
    std::string calls;
    std::string failing;
};

Record& TheRecord() {
    static Record* record = new Record;
    return *record;
}

}  // namespace

void RecordCall(const std::string& line) {
    std::lock_guard<std::mutex> hold(TheRecord().lock);
    TheRecord().calls += line;
    TheRecord().calls += "\n";
}

std::string CallLogText() {
    std::lock_guard<std::mutex> hold(TheRecord().lock);
    return TheRecord().calls;
}

void ClearCallLog() {
    std::lock_guard<std::mutex> hold(TheRecord().lock);
    TheRecord().calls.clear();
}

void SetFailure(const char* entryPoint) {
    std::lock_guard<std::mutex> hold(TheRecord().lock);
    // A null name is stored as empty, which ShouldFail treats as no failing entry point.
    TheRecord().failing = entryPoint ? entryPoint : "";
}

bool ShouldFail(const char* entryPoint) {
    std::lock_guard<std::mutex> hold(TheRecord().lock);
    return !TheRecord().failing.empty() && TheRecord().failing == entryPoint;
}

}  // namespace ipcorn
