#include "testsupport/DeepXml.h"

#include <stdio.h>
#include <stdlib.h>

#include <thread>

#include <files/xml_read.h>

namespace testsupport {

const std::vector<Nesting>& NestingCases() {
    static const std::vector<Nesting> cases = {
        {files::kXmlDepthLimit, true},
        {files::kXmlDepthLimit + 1, false},
        {10000, false},
        {1000000, false},
    };
    return cases;
}

std::string NestedXml(const std::string& document, int outerLevels, int levels) {
    const int inner = levels - outerLevels;
    std::string deep;
    deep.reserve(static_cast<size_t>(inner) * 13);
    for (int level = 0; level < inner; ++level) deep += "<deep>";
    for (int level = 0; level < inner; ++level) deep += "</deep>";
    std::string nested = document;
    const size_t at = nested.find("{deep}");
    if (at != std::string::npos) nested.replace(at, 6, deep);
    return nested;
}

void OnWorkerThenHere(const std::function<void()>& check) {
    // Wine may end only the thread that overflowed its stack: a check that never came back is a
    // fault all the same.
    bool returned = false;
    std::thread worker([&] {
        check();
        returned = true;
    });
    worker.join();
    if (!returned) {
        fprintf(stderr, "the check's worker thread ended inside it\n");
        abort();
    }
    check();
}

}  // namespace testsupport
