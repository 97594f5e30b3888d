// Documents nested past any real one, and the two kinds of thread every reader of them runs on:
// a reader must refuse them without a fault wherever it runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// The depths a reader is tried with: within the limit it still loads, past it it is refused.
struct Nesting {
    int levels;
    bool loads;
};
// The limit itself, one past it, 10,000 and 1,000,000 levels.
const std::vector<Nesting>& NestingCases();

// document with "{deep}" replaced by levels - outerLevels elements nested in one another, so that
// the whole document nests levels deep when "{deep}" stands outerLevels elements down.
std::string NestedXml(const std::string& document, int outerLevels, int levels);

// Runs check on a worker thread of its own, then on this thread (the one that runs the windows
// of a test). A fault on either, or a worker thread that ends inside the check, ends the test
// program.
void OnWorkerThenHere(const std::function<void()>& check);

}  // namespace testsupport
