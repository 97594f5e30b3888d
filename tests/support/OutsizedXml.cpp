/*
 * Builds oversized XML for parser limit tests: a {deep} marker in a document is replaced by nested
 * elements, by one element with many attributes, or by padding up to a byte length. OutsizedCases
 * pairs each shape with sizes at and just past the reader's limits and far beyond, and
 * OnWorkerThenHere runs a check on a fresh thread before the calling thread.
 */
#include "testsupport/OutsizedXml.h"

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <thread>

#include <files/xml_read.h>

namespace testsupport {

namespace {

std::string WithSpot(std::string document, const std::string& outsized) {
    const size_t at = document.find("{deep}");
    // Only the first marker is replaced; a document without one is returned unchanged.
    if (at != std::string::npos) document.replace(at, 6, outsized);
    return document;
}

}  // namespace

std::string Outsized::What() const {
    switch (shape) {
    case Deep: return "nested " + std::to_string(size) + " deep";
    case Wide: return std::to_string(size) + " attributes on one element";
    default: return std::to_string(size) + " bytes long";
    }
}

const std::vector<Outsized>& OutsizedCases() {
    static const std::vector<Outsized> cases = {
        {Outsized::Deep, files::kXmlDepthLimit, true},
        {Outsized::Deep, files::kXmlDepthLimit + 1, false},
        {Outsized::Deep, 10000, false},
        {Outsized::Deep, 1000000, false},
        {Outsized::Wide, files::kXmlAttributeLimit, true},
        {Outsized::Wide, files::kXmlAttributeLimit + 1, false},
        {Outsized::Wide, 300000, false},
        {Outsized::Long, static_cast<int>(files::kXmlByteLimit) + 1, false},
    };
    return cases;
}

std::string NestedElements(int levels) {
    std::string nested;
    // Each level adds 13 characters, "<deep>" plus "</deep>"; a count of zero or less gives an
    // empty string.
    nested.reserve(static_cast<size_t>(levels > 0 ? levels : 0) * 13);
    for (int level = 0; level < levels; ++level) nested += "<deep>";
    for (int level = 0; level < levels; ++level) nested += "</deep>";
    return nested;
}

std::string WideElement(int attributes) {
    std::string wide = "<wide";
    wide.reserve(static_cast<size_t>(attributes > 0 ? attributes : 0) * 12 + 8);
    for (int at = 0; at < attributes; ++at) {
        char attribute[32];
        // Each attribute is 12 characters, e.g. a000001="1" with its leading space; six-digit
        // names keep them distinct up to a million.
        snprintf(attribute, sizeof attribute, " a%06d=\"1\"", at);
        wide += attribute;
    }
    return wide + "/>";
}

std::string NestedXml(const std::string& document, int outerLevels, int levels) {
    // outerLevels are the levels already around the marker, so 100 levels with 2 outer inserts 98.
    return WithSpot(document, NestedElements(levels - outerLevels));
}

std::string OutsizedXml(const std::string& document, int outerLevels, const Outsized& outsized) {
    switch (outsized.shape) {
    case Outsized::Deep: return NestedXml(document, outerLevels, outsized.size);
    case Outsized::Wide: return WithSpot(document, WideElement(outsized.size));
    default: {
        // Made in one allocation: each one of tens of megabytes costs a test run time of its own.
        const size_t at = document.find("{deep}");
        if (at == std::string::npos) return document;
        const size_t rest = document.size() - 6;
        const size_t size = static_cast<size_t>(outsized.size);
        std::string text;
        text.reserve(std::max(size, rest));
        text.append(document, 0, at);
        // Spaces fill the marker's place up to the target: a 40-character document with its
        // 6-character marker and size 1000 gets 966 spaces.
        text.append(size > rest ? size - rest : 0, ' ');
        text.append(document, at + 6, std::string::npos);
        return text;
    }
    }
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
    // A worker thread that ended without finishing the check aborts the whole run.
    if (!returned) {
        fprintf(stderr, "the check's worker thread ended inside it\n");
        abort();
    }
    check();
}

}  // namespace testsupport
