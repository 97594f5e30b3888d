// One job of the library's own code run against the fake middleware connection: the fakes, the
// option, the recorded notices, and an end that waits until the job's thread has let go.
#pragma once

#include <string>

#include "K9TransferJob.h"
#include "FtsOptionEx.h"
#include "fake_middleware.h"
#include "notice_recorder.h"

namespace fttest {

// Bytes that differ from position to position, so that a misplaced chunk shows.
std::string PatternBytes(size_t count, unsigned seed = 1);

// A file record for folder + localName, fetched as serverPath + serverName.
FtsFileInfo FileRecord(const std::string& folder, const std::string& localName, const std::string& serverName,
                       int size, const std::string& serverPath = "soft/");

class JobRun {
public:
    explicit JobRun(const std::string& proxyType = "");
    ~JobRun();
    JobRun(const JobRun&) = delete;
    JobRun& operator=(const JobRun&) = delete;

    fakemw::FakeConfig config;
    fakemw::FakeConnection connection;
    NoticeRecorder notices;
    ferrix::FtsOptionEx* option;
    ferrix::K9TransferJob* job;

    // Starts the job; false when Start refused.
    bool Start();
    // Starts the job and waits for its finished or failed notice (status -1 when none came).
    Notice RunToEnd();
    // Gives back the test's reference and waits up to limitMs until the job is gone; false when it
    // is not.
    bool Finish(unsigned long limitMs = 20000);

private:
    bool m_started = false;
    bool m_finished = false;
};

}  // namespace fttest
