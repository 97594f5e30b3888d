#include "LinkTable.h"

#include <map>
#include <mutex>

namespace ipcorn {

namespace {

// Never destroyed: reader threads may outlive static destruction when the process ends.
struct Table {
    std::mutex lock;
    int nextHandle = 1;
    std::map<int, std::shared_ptr<PipeLink>> links;
};

Table& TheTable() {
    static Table* table = new Table;
    return *table;
}

}  // namespace

int NewHandle() {
    std::lock_guard<std::mutex> hold(TheTable().lock);
    int handle = TheTable().nextHandle++;
    if (TheTable().nextHandle <= 0) TheTable().nextHandle = 1;
    return handle;
}

void AddLink(const std::shared_ptr<PipeLink>& link) {
    std::lock_guard<std::mutex> hold(TheTable().lock);
    TheTable().links[link->Handle()] = link;
}

void RemoveLink(int handle) {
    std::shared_ptr<PipeLink> leaving;  // released after the lock: its end may close the pipe
    std::lock_guard<std::mutex> hold(TheTable().lock);
    auto found = TheTable().links.find(handle);
    if (found == TheTable().links.end()) return;
    leaving = std::move(found->second);
    TheTable().links.erase(found);
}

std::shared_ptr<PipeLink> FindLink(int handle) {
    std::lock_guard<std::mutex> hold(TheTable().lock);
    auto found = TheTable().links.find(handle);
    return found == TheTable().links.end() ? nullptr : found->second;
}

}  // namespace ipcorn
