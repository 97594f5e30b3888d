// Documents nested deeper, with elements wider or longer than any real one, and the two kinds of
// thread every reader of them runs on: a reader must refuse them without a fault or a stall
// wherever it runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// What a reader is tried with: within the limits of the one XML reader it still loads, past them
// it is refused.
struct Outsized {
    enum Shape { Deep, Wide, Long };
    Shape shape;
    int size;  // levels of elements nested in one another, attributes on one element, or bytes
    bool loads;

    // For a test's messages: "nested 257 deep", "1025 attributes on one element", "33554433 bytes
    // long".
    std::string What() const;
};
// The depth limit, one past it, 10,000 and 1,000,000 levels; the attribute limit, one past it and
// 300,000 attributes (some 4 MB); one byte past the byte bound, a document that would load but for
// its length (refused before it is read, so cheap to try; one at the bound is not).
const std::vector<Outsized>& OutsizedCases();

// levels elements nested in one another.
std::string NestedElements(int levels);
// One element with that many attributes, their names all of one length (the parser's comparison
// of two names then cannot stop at their lengths).
std::string WideElement(int attributes);

// document with "{deep}" replaced by levels - outerLevels elements nested in one another, so that
// the whole document nests levels deep when "{deep}" stands outerLevels elements down.
std::string NestedXml(const std::string& document, int outerLevels, int levels);
// document with "{deep}", outerLevels elements down, replaced by what makes it outsized as the
// case says: elements nested as NestedXml nests them, one wide element, or white space up to the
// case's length.
std::string OutsizedXml(const std::string& document, int outerLevels, const Outsized& outsized);

// Runs check on a worker thread of its own, then on this thread (the one that runs the windows
// of a test). A fault on either, or a worker thread that ends inside the check, ends the test
// program.
void OnWorkerThenHere(const std::function<void()>& check);

}  // namespace testsupport
