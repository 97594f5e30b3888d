// The two server testers and the transfer handle against the update simulator.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>

#include <stdlib.h>
#include <string.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "BodyBounds.h"
#include "Connection.h"
#include "ServerTesters.h"
#include "bounded_documents.h"
#include "testsupport/Files.h"
#include "testsupport/MiddlewareConfig.h"
#include "testsupport/ScratchFolder.h"
#include "update_sim.h"

namespace {

const char kFlag[] = "<last_version ver=\"5.1.10\"></last_version>";
const long long kUnbounded = CConnection::kNoByteBound;

class ServerTesterTest : public ::testing::Test {
protected:
    void Start(const std::string& config) {
        sim.reset(new updatesim::CUpdateSim(scratch.Path(), config));
        ASSERT_TRUE(sim->Running());
    }
    void Serve(const std::string& relative, const std::string& content) {
        scratch.WriteFile("served\\" + relative, content);
    }
    UP_SERVER_CFG Server(const std::string& name, const std::string& address = "127.0.0.1") {
        UP_SERVER_CFG server;
        server.address = address.c_str();
        server.port = sim->Port(name);
        return server;
    }
    // The milliseconds the simulator's silent server held a link before the client gave up.
    int HeldMs(const std::string& name) {
        std::string log = sim->Log();
        size_t at = log.find(name + " closed after ");
        return at == std::string::npos ? -1 : atoi(log.c_str() + at + name.size() + 14);
    }

    testsupport::ScratchFolder scratch{"update-sim"};
    std::unique_ptr<updatesim::CUpdateSim> sim;
};

TEST_F(ServerTesterTest, TransferLibraryTesterTakesTheFastestAndShrinksTheLimit) {
    Start("server slow\nserver fast\nserver mute silent\nfault /update_flag.xml delay=0\n");
    Serve("update_flag.xml", kFlag);
    // The slow server answers in 1200 ms: the next probe may take 2 s, the silent one is cut there.
    sim->Reconfigure("server slow\nserver fast\nserver mute silent\n");
    CServerTester tester;
    UP_PROXY_CFG noProxy;
    tester.SetProxy(noProxy);
    // Delays are per path, so the slow server is reached under a path of its own.
    Serve("s\\update_flag.xml", kFlag);
    sim->Reconfigure("server slow\nserver fast\nserver mute silent\nfault /s/update_flag.xml delay=1200\n");
    tester.SetServers({Server("slow", "127.0.0.1/s"), Server("mute"), Server("fast"),
                       Server("fast", "127.0.0.1/missing")});
    tester.Test(5);
    UP_SERVER_CFG best = tester.GetBest();
    EXPECT_STREQ(best.address, "127.0.0.1");
    EXPECT_EQ(best.port, sim->Port("fast"));
    int held = HeldMs("mute");
    EXPECT_GE(held, 1500);
    EXPECT_LT(held, 4500) << "the limit did not shrink to the slow server's 2 s";
    // An error page is no answer, however fast.
    EXPECT_EQ(sim->CountInLog("GET /missing/update_flag.xml 404"), 1);
}

TEST_F(ServerTesterTest, TransferLibraryTesterWithoutAnswersChoosesNone) {
    Start("server a\n");
    CServerTester tester;
    tester.SetServers({Server("a"), Server("a", "127.0.0.1/nothing")});
    const testsupport::RefusingAddress refusing;
    ASSERT_TRUE(refusing.Valid());
    UP_SERVER_CFG closed;
    closed.address = "127.0.0.1";
    closed.port = refusing.Port();
    tester.SetServers({closed, Server("a", "127.0.0.1/nothing")});
    tester.Test(5);
    EXPECT_TRUE(tester.GetBest().address.IsEmpty());
    EXPECT_EQ(tester.GetBest().port, 0);
}

TEST_F(ServerTesterTest, InternetLayerTesterTakesTheFirstValidAnswer) {
    Start("server a\nserver b\nserver up prefix=/upd\n");
    Serve("update_flag.xml", kFlag);
    sim->Reconfigure("server a\nserver b\nserver up prefix=/upd\nfault /update_flag.xml delay=1500\n");
    CWinINetSvrTester tester;
    // Upper case is lowered; the prefixed server is reached with its port before the path.
    tester.SetServers({Server("a"), Server("up", "HTTP://127.0.0.1/UPD")});
    tester.Test(5);
    UP_SERVER_CFG best = tester.GetBest();
    EXPECT_STREQ(best.address, "HTTP://127.0.0.1/UPD");
    EXPECT_EQ(best.port, sim->Port("up"));
    EXPECT_EQ(sim->CountInLog("up GET /upd/update_flag.xml 200"), 1);
}

TEST_F(ServerTesterTest, InternetLayerTesterLetsTheFirstFinishedProbeDecide) {
    Start("server good\nserver bad\n");
    Serve("update_flag.xml", kFlag);
    Serve("ws\\update_flag.xml", std::string(" ") + kFlag);   // whitespace first: not a flag file
    sim->Reconfigure("server good\nserver bad\nfault /update_flag.xml delay=800\n");
    CWinINetSvrTester tester;
    tester.SetServers({Server("good"), Server("bad", "127.0.0.1/ws")});
    tester.Test(5);
    // The invalid answer came first, so no server is chosen.
    EXPECT_TRUE(tester.GetBest().address.IsEmpty());
}

TEST_F(ServerTesterTest, InternetLayerTesterProbesAtMostTenAndGivesUpInTime) {
    Start("server mute silent\nserver good\n");
    Serve("update_flag.xml", kFlag);
    CWinINetSvrTester tester;
    std::vector<UP_SERVER_CFG> servers;
    for (int at = 0; at < 10; ++at) servers.push_back(Server("mute", "127.0.0.1/m" + std::to_string(at)));
    servers.push_back(Server("good"));   // the eleventh is never probed
    tester.SetServers(servers);
    DWORD start = GetTickCount();
    tester.Test(2);
    EXPECT_GE(GetTickCount() - start, 1900u);
    EXPECT_TRUE(tester.GetBest().address.IsEmpty());
    EXPECT_TRUE(testsupport::WaitUntil([&] { return sim->CountInLog("unanswered") == 10; }, 5000));
    EXPECT_EQ(sim->CountInLog("good GET"), 0);
}

// A probe takes no more of an answer than a flag file may hold: however a server answers beyond
// that, neither tester chooses it, while a flag file exactly as long as the bound still counts.
TEST_F(ServerTesterTest, ProbesRefuseAnswersLongerThanAFlagFile) {
    Start("server a\n");
    const std::string flood = std::string(kFlagHead) + kIdleFlagChild;
    const std::string whole = PaddedTo(kFlagFileBytes, std::string(kFlagHead) + "<!--", "--></last_version>");
    struct Tester {
        const char* what;
        std::function<IServerTester*()> make;
    };
    const Tester testers[] = {
        {"transfer library", [] { return new CServerTester(); }},
        {"internet layer", [] { return new CWinINetSvrTester(); }},
    };
    for (const Tester& t : testers) {
        for (BoundedAnswer answer : kBoundedAnswers) {
            const bool atTheBound = answer == BoundedAnswer::AtTheBound;
            Serve("update_flag.xml", atTheBound ? whole : flood);
            sim->Reconfigure("server a\n" +
                             FloodLine(answer, "/update_flag.xml", kFlagFileBytes, strlen(kIdleFlagChild)));
            std::unique_ptr<IServerTester> tester(t.make());
            tester->SetServers({Server("a")});
            tester->Test(5);
            EXPECT_EQ(tester->GetBest().port, atTheBound ? sim->Port("a") : 0) << t.what << ", " << Describe(answer);
        }
    }
    // Every flood ended because the probe hung up, never because the simulator stopped sending.
    EXPECT_EQ(sim->CountInLog("stopped at the cap"), 0) << sim->Log();
}

TEST(ProbeUrl, IsLowerCasedWithSchemeAndPort) {
    struct Case {
        const char* address;
        int port;
        const char* url;
    };
    const Case cases[] = {
        {"127.0.0.1", 80, "http://127.0.0.1:80/update_flag.xml"},
        {"Update.Example.COM/Path", 8080, "http://update.example.com:8080/path/update_flag.xml"},
        {"http://host/a/b", 81, "http://host:81/a/b/update_flag.xml"},
        {"HTTP://HOST", 82, "http://host:82/update_flag.xml"},
    };
    for (const Case& c : cases) EXPECT_EQ(CWinINetSvrTester::ProbeUrl(c.address, c.port), c.url) << c.address;
}

TEST_F(ServerTesterTest, ConnectionRefusesErrorPagesAndCutBodies) {
    Start("server a\n");
    Serve("ok.bin", std::string(5000, 'x'));
    Serve("cut.bin", std::string(5000, 'y'));
    sim->Reconfigure("server a\nfault /cut.bin truncate=100\nfault /err.bin status=500\n");
    std::string target = scratch.Path() + "got.bin";
    CConnection connection;
    std::string base = "127.0.0.1";
    const int port = sim->Port("a");
    EXPECT_TRUE(connection.Transfer((base + "/ok.bin").c_str(), port, 10, kUnbounded, target.c_str()));
    EXPECT_EQ(testsupport::ReadWholeFile(target), std::string(5000, 'x'));
    EXPECT_FALSE(connection.Transfer((base + "/missing.bin").c_str(), port, 10, kUnbounded, target.c_str()));
    EXPECT_EQ(connection.m_lastStatus, 404);
    EXPECT_FALSE(connection.Transfer((base + "/err.bin").c_str(), port, 10, kUnbounded, target.c_str()));
    EXPECT_FALSE(connection.Transfer((base + "/cut.bin").c_str(), port, 10, kUnbounded, target.c_str()));
    // What a failed transfer received is no copy of the server's file: nothing of it stays.
    EXPECT_FALSE(testsupport::FileExists(target));
    // No other scheme than the web's: a list cannot make the client read local files.
    testsupport::WriteWholeFile(target, "local");
    EXPECT_FALSE(connection.Transfer(("file:///" + target).c_str(), 0, 10, kUnbounded, (target + "2").c_str()));
    // https is verified: a server that speaks plain HTTP on that port fails the handshake.
    EXPECT_FALSE(connection.Transfer(("https://" + base + "/ok.bin").c_str(), port, 10, kUnbounded, nullptr));
    // The target cannot be opened: the transfer is skipped.
    EXPECT_FALSE(connection.Transfer((base + "/ok.bin").c_str(), port, 10, kUnbounded,
                                     (scratch.Path() + "no\\such\\folder\\x").c_str()));
}

// A body without a length has no end but the link's: the time limit ends one that stalls, the
// byte bound one that runs on, and neither leaves what it wrote. One exactly as long as the bound
// still arrives whole.
TEST_F(ServerTesterTest, ConnectionBoundsBodiesWithoutALength) {
    Start("server a\n");
    const long long bound = kFlagFileBytes;
    struct Case {
        const char* what;
        std::string served;
        std::string config;   // the simulator's line for /doc.bin
        bool arrives;
    };
    const Case cases[] = {
        {"stalls", std::string(5000, 's'), "flood /doc.bin stall\n", false},
        {"one byte past the bound", std::string(static_cast<size_t>(bound) + 1, 'p'), "fault /doc.bin unannounced\n",
         false},
        {"exactly the bound", std::string(static_cast<size_t>(bound), 'b'), "fault /doc.bin unannounced\n", true},
    };
    const std::string target = scratch.Path() + "doc.bin";
    const int seconds = 3;
    for (const Case& c : cases) {
        Serve("doc.bin", c.served);
        sim->Reconfigure("server a\n" + c.config);
        DeleteFileA(target.c_str());
        CConnection connection;
        const DWORD start = GetTickCount();
        const bool arrived = connection.Transfer("127.0.0.1/doc.bin", sim->Port("a"), seconds, bound, target.c_str());
        const DWORD took = GetTickCount() - start;
        EXPECT_EQ(arrived, c.arrives) << c.what;
        if (c.arrives) {
            EXPECT_TRUE(testsupport::ReadWholeFile(target) == c.served) << c.what;
        } else {
            EXPECT_FALSE(testsupport::FileExists(target)) << c.what << ": what it wrote stays";
        }
        // Only the stalled body waits out the time limit.
        EXPECT_LT(took, static_cast<DWORD>(seconds) * 1000 + 10000) << c.what;
    }
    EXPECT_EQ(sim->CountInLog("flood /doc.bin held until the client closed"), 1) << sim->Log();
    EXPECT_EQ(sim->CountInLog("GET /doc.bin 200 " + std::to_string(bound + 1) + " unannounced"), 1) << sim->Log();
}

// The progress target is the caller's code. Whatever it throws ends the transfer on its failure
// path, never unwinds through the transfer library.
TEST_F(ServerTesterTest, ConnectionEndsATransferWhoseProgressTargetThrows) {
    Start("server a\n");
    Serve("ok.bin", std::string(300000, 'x'));
    struct Throwing : IDownloadProgressNotify {
        int called = 0;
        void OnDownloadBegin(void*, double) override {
            ++called;
            throw std::bad_alloc();
        }
        void OnDownloadProgress(void*, double, double) override {}
        void OnDownloadEnd(void*, double) override {}
    } throwing;
    const std::string target = scratch.Path() + "got.bin";
    CConnection connection;
    connection.m_progress = &throwing;
    EXPECT_FALSE(connection.Transfer("127.0.0.1/ok.bin", sim->Port("a"), 10, kUnbounded, target.c_str()));
    EXPECT_GE(throwing.called, 1);
    EXPECT_FALSE(testsupport::FileExists(target));
    // The handle carries the next transfer as before.
    connection.m_progress = nullptr;
    EXPECT_TRUE(connection.Transfer("127.0.0.1/ok.bin", sim->Port("a"), 10, kUnbounded, target.c_str()));
    EXPECT_TRUE(testsupport::ReadWholeFile(target) == std::string(300000, 'x'));
}

TEST_F(ServerTesterTest, ConnectionGoesThroughAProxyWithBasicCredentials) {
    Start("server a\nproxy gate alice s3cret\n");
    Serve("ok.bin", "through the proxy");
    std::string target = scratch.Path() + "got.bin";
    std::string url = "127.0.0.1/ok.bin";
    CConnection wrong;
    wrong.SetProxy(0, "127.0.0.1", sim->Port("gate"), "alice", "wrong");
    EXPECT_FALSE(wrong.Transfer(url.c_str(), sim->Port("a"), 10, kUnbounded, target.c_str()));
    EXPECT_EQ(wrong.m_lastStatus, 407);
    CConnection right;
    right.SetProxy(0, "127.0.0.1", sim->Port("gate"), "alice", "s3cret");
    ASSERT_TRUE(right.Transfer(url.c_str(), sim->Port("a"), 10, kUnbounded, target.c_str()));
    EXPECT_EQ(testsupport::ReadWholeFile(target), "through the proxy");
    EXPECT_EQ(sim->CountInLog("gate GET http://127.0.0.1:" + std::to_string(sim->Port("a")) + "/ok.bin passed"), 1);
    // An empty proxy address is no proxy.
    CConnection direct;
    direct.SetProxy(0, "", 80, "", "");
    EXPECT_TRUE(direct.Transfer(url.c_str(), sim->Port("a"), 10, kUnbounded, target.c_str()));
}

TEST_F(ServerTesterTest, InternetLayerTesterGoesThroughTheProxy) {
    Start("server a\nproxy gate alice s3cret\n");
    Serve("update_flag.xml", kFlag);
    UP_PROXY_CFG proxy;
    proxy.address = "127.0.0.1";
    proxy.port = sim->Port("gate");
    proxy.user = "alice";
    proxy.password = "s3cret";
    CWinINetSvrTester tester;
    tester.SetProxy(proxy);
    tester.SetServers({Server("a")});
    tester.Test(5);
    EXPECT_EQ(tester.GetBest().port, sim->Port("a"));
    EXPECT_GE(sim->CountInLog("passed"), 1) << sim->Log();
}

}  // namespace
