#include "testsupport/OutsizedXml.h"

#include <stdio.h>
#include <stdlib.h>

#include <thread>

#include <files/xml_read.h>

namespace testsupport {

namespace {

std::string WithSpot(std::string document, const std::string& outsized) {
    const size_t at = document.find("{deep}");
    if (at != std::string::npos) document.replace(at, 6, outsized);
    return document;
}

}  // namespace

std::string Outsized::What() const {
    return shape == Deep ? "nested " + std::to_string(size) + " deep"
                         : std::to_string(size) + " attributes on one element";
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
    };
    return cases;
}

std::string NestedElements(int levels) {
    std::string nested;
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
        snprintf(attribute, sizeof attribute, " a%06d=\"1\"", at);
        wide += attribute;
    }
    return wide + "/>";
}

std::string NestedXml(const std::string& document, int outerLevels, int levels) {
    return WithSpot(document, NestedElements(levels - outerLevels));
}

std::string OutsizedXml(const std::string& document, int outerLevels, const Outsized& outsized) {
    return outsized.shape == Outsized::Deep ? NestedXml(document, outerLevels, outsized.size)
                                            : WithSpot(document, WideElement(outsized.size));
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
