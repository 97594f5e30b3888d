// A simulator with the tests' scenario and connections of k9sdk.dll to it.
#pragma once

#include <memory>
#include <string>

#include "k9sdk.h"
#include "middleware_sim.h"
#include "recording_callback.h"
#include "testsupport/ScratchFolder.h"

// Accounts, scripted answers and pushes that the tests rely on.
extern const char* const kTestScenario;
extern const char* const kHallAccount;
extern const char* const kHallPassword;

// One connection with its recording callback; released (before its callback) at the end.
class SdkConnection {
public:
    // answersToBizEx: made with Create, else with CreateForReceive.
    explicit SdkConnection(const std::string& servers, bool answersToBizEx = true);
    ~SdkConnection();
    SdkConnection(const SdkConnection&) = delete;
    SdkConnection& operator=(const SdkConnection&) = delete;

    IK9Connection* operator->() const { return m_connection; }
    IK9Connection* Get() const { return m_connection; }
    RecordingCallback callback;

    // Sends one row of texts with SendBizMsg (or SendBiz); the handle or error.
    int Send(int function, const std::vector<std::pair<std::string, std::string>>& fields);
    int SendForReceive(int function,
                       const std::vector<std::pair<std::string, std::string>>& fields);

private:
    IK9Config* m_config = nullptr;
    IK9Connection* m_connection = nullptr;
};

class SimulatorTest : public ::testing::Test {
protected:
    SimulatorTest() : sim(scratch.Path(), kTestScenario) {}

    testsupport::ScratchFolder scratch{"k9sdk"};
    middlewaresim::CMiddlewareSim sim;
};
