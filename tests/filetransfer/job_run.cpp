#include "job_run.h"

#include <ace/Init_ACE.h>

#include <testsupport/Files.h>

namespace fttest {

namespace {

// The jobs' threads come from ACE's thread manager, which needs ACE set up once per process.
void SetUpAceOnce() {
    static bool ready = (ACE::init(), true);
    (void)ready;
}

}  // namespace

std::string PatternBytes(size_t count, unsigned seed) {
    std::string bytes(count, '\0');
    unsigned value = seed * 2654435761u;
    for (size_t i = 0; i < count; ++i) {
        value = value * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(value >> 23);
    }
    return bytes;
}

FtsFileInfo FileRecord(const std::string& folder, const std::string& localName, const std::string& serverName,
                       int size, const std::string& serverPath) {
    FtsFileInfo file;
    file.LocalPath = folder;
    file.LocalName = localName;
    file.ServerName = serverName;
    file.ServerPath = serverPath;
    file.Size = size;
    return file;
}

JobRun::JobRun(const std::string& proxyType) {
    SetUpAceOnce();
    option = new ferrix::FtsOptionEx;
    option->SetOption(proxyType.c_str(), "10.0.0.9", 1080, "proxyuser", "proxy-secret", "127.0.0.1:9");
    job = new ferrix::K9TransferJob(option, fakemw::FakeEntries(&config, &connection));
    job->SetJobId(7);
    job->AddRef();
    job->SetCallBack(&notices);
}

JobRun::~JobRun() {
    Finish();
    option->Release();
}

bool JobRun::Start() {
    m_started = job->Start() == 0;
    return m_started;
}

Notice JobRun::RunToEnd() {
    Notice last;
    if (Start()) notices.WaitForEnd(&last);
    return last;
}

bool JobRun::Finish(unsigned long limitMs) {
    if (m_finished) return true;
    m_finished = true;
    job->Release();
    // The configuration is the last of the fakes that the ending job lets go of.
    return !m_started || testsupport::WaitUntil([this] { return config.Released(); }, limitMs);
}

}  // namespace fttest
