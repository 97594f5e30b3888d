// Names the case being run when the test program faults: a fault ends the process before any
// assertion can speak, so the case is written to the error output from the crash path.
#pragma once

#include <string>

namespace packtest {

class FaultReport {
public:
    // Watches for a fault for as long as the object lives.
    FaultReport();
    ~FaultReport();
    FaultReport(const FaultReport&) = delete;
    FaultReport& operator=(const FaultReport&) = delete;

    // The case to name should the program fault from now on (kept to a few hundred bytes).
    void Describe(const std::string& text);
};

}  // namespace packtest
