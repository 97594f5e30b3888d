// The chunk protocol of a job against the fake middleware connection: requests, notices,
// start and cancel rules, and one failure notice for every way a download can break.
// The job brings in ACE and with it winsock2.h, which must come before windows.h.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <testsupport/Files.h>
#include <testsupport/ScratchFolder.h>

#include "job_run.h"
#include "library_state.h"

namespace {

using fakemw::AnswerPlan;
using fttest::FileRecord;
using fttest::JobRun;
using fttest::Notice;
using fttest::PatternBytes;
using testsupport::FileExists;
using testsupport::ReadWholeFile;

class JobProtocolTest : public ::testing::Test {
protected:
    // Before each test, the library's log goes to m_log, so that a test can search the text the
    // job wrote, and the decompressor hooks are set to null.
    void SetUp() override {
        ferrix::UseLogger(&m_log);
        ferrix::UseDecompressor(nullptr, nullptr);
    }
    // This unhooks the recorder before the fixture's members are destroyed, so that no later log
    // line reaches m_log once it is gone.
    void TearDown() override { ferrix::UseLogger(nullptr); }

    fttest::RecordingLog m_log;
    // Each test gets a fresh scratch folder whose name is not ASCII, so every path the job builds
    // from LocalPath must keep such a name intact.
    testsupport::ScratchFolder m_folder{"下载"};
};

// A 1000-byte file fits in one request of 307200 bytes, so the first answer is also the last
// piece: the job writes it to the partial file and then moves that file to the local name.
TEST_F(JobProtocolTest, OneLastPieceMovesTheFileIntoPlace) {
    JobRun run;
    std::string bytes = PatternBytes(1000);
    run.connection.Serve("soft/", "a.srv", bytes);
    run.job->AddFile(FileRecord(m_folder.Path(), "行情.txt", "a.srv", 1000));

    // RunToEnd starts the job and blocks until the finished or failed notice arrives, returning
    // that notice.
    Notice end = run.RunToEnd();
    EXPECT_EQ(FTS_NOTIFY_FINISHED, end.status);
    EXPECT_EQ("行情.txt", end.fileName);
    EXPECT_EQ(1000u, end.downloaded);
    EXPECT_EQ(1000u, end.total);
    EXPECT_EQ(bytes, ReadWholeFile(m_folder.Path() + "行情.txt"));
    // The partial file is named after the server file with ".dat" added, in the local folder, and
    // moving it into place must leave no copy behind.
    EXPECT_FALSE(FileExists(m_folder.Path() + "a.srv.dat"));
    std::vector<fakemw::ChunkRequest> requests = run.connection.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(ferrix::kChunkFunction, requests[0].function);
    EXPECT_EQ("soft/", requests[0].serverPath);
    EXPECT_EQ("a.srv", requests[0].serverFile);
    EXPECT_EQ("0", requests[0].zipChunk);
    EXPECT_EQ(0, requests[0].startPosition);
    // The job asks for a full 307200 bytes even when the file is far shorter, and the server's
    // answer decides where the file ends.
    EXPECT_EQ(307200, requests[0].dataLength);
    EXPECT_EQ(ferrix::FTS_JOB_FINISHED, run.job->State());
    // A finished job both reports its state and closes the fake connection.
    EXPECT_TRUE(run.connection.Closed());
}

// one.bin is 312200 bytes (307200 + 5000), so it takes requests at offsets 0 and 307200, and
// two.bin's 100 bytes take one more at 0: three in all.
TEST_F(JobProtocolTest, TwoFilesTakeThreeRequestsTwoProgressNoticesAndOneFinished) {
    JobRun run;
    std::string first = PatternBytes(307200 + 5000, 1);
    std::string second = PatternBytes(100, 2);
    run.connection.Serve("soft/", "one.srv", first);
    run.connection.Serve("soft/", "two.srv", second);
    run.job->AddFile(FileRecord(m_folder.Path(), "one.bin", "one.srv", 312200));
    run.job->AddFile(FileRecord(m_folder.Path(), "two.bin", "two.srv", 100));

    Notice end = run.RunToEnd();
    ASSERT_EQ(FTS_NOTIFY_FINISHED, end.status);
    std::vector<fakemw::ChunkRequest> requests = run.connection.Requests();
    ASSERT_EQ(3u, requests.size());
    EXPECT_EQ(0, requests[0].startPosition);
    EXPECT_EQ(307200, requests[1].startPosition);
    EXPECT_EQ("one.srv", requests[1].serverFile);
    EXPECT_EQ(0, requests[2].startPosition);
    EXPECT_EQ("two.srv", requests[2].serverFile);

    // Progress counts bytes over the whole job, out of 312300 (312200 + 100). The first chunk
    // gives 307200, and the end of one.bin gives 312200 as a progress notice, not a finished one.
    // Only the job's last file gets the finished notice, at 312300 of 312300.
    std::vector<Notice> notices = run.notices.Notices();
    ASSERT_EQ(3u, notices.size());
    EXPECT_EQ(FTS_NOTIFY_PROGRESS, notices[0].status);
    EXPECT_EQ("one.bin", notices[0].fileName);
    EXPECT_EQ(307200u, notices[0].downloaded);
    EXPECT_EQ(312300u, notices[0].total);
    EXPECT_EQ(FTS_NOTIFY_PROGRESS, notices[1].status);
    EXPECT_EQ(312200u, notices[1].downloaded);
    EXPECT_EQ("two.bin", notices[2].fileName);
    EXPECT_EQ(312300u, notices[2].downloaded);
    EXPECT_EQ(312300u, notices[2].total);
    EXPECT_EQ(first, ReadWholeFile(m_folder.Path() + "one.bin"));
    EXPECT_EQ(second, ReadWholeFile(m_folder.Path() + "two.bin"));
}

// Start returns -1 in each of four cases: no file, no option, a job already started or finished,
// and a job cancelled before it started.
TEST_F(JobProtocolTest, StartRefusesJobsWithoutFilesOrOptionAndSecondStarts) {
    {
        JobRun run;
        EXPECT_EQ(-1, run.job->Start()) << "no file";
    }
    {
        JobRun run;
        run.job->AddFile(FileRecord(m_folder.Path(), "a.txt", "a.srv", 1));
        run.job->SetOption(nullptr);
        EXPECT_EQ(-1, run.job->Start()) << "no option";
    }
    {
        JobRun run;
        run.connection.Serve("soft/", "a.srv", "x");
        run.job->AddFile(FileRecord(m_folder.Path(), "a.txt", "a.srv", 1));
        // The first Start succeeds, so the refusal that follows is for a job that is still
        // running.
        ASSERT_TRUE(run.Start());
        EXPECT_EQ(-1, run.job->Start());
        Notice end;
        ASSERT_TRUE(run.notices.WaitForEnd(&end));
        EXPECT_EQ(-1, run.job->Start()) << "finished";
        // One request in all shows that neither refused Start sent anything to the connection.
        EXPECT_EQ(1u, run.connection.Requests().size());
    }
    {
        JobRun run;
        run.job->AddFile(FileRecord(m_folder.Path(), "a.txt", "a.srv", 1));
        // Here Cancel comes before any Start, and that alone is enough for the later Start to be
        // refused.
        run.job->Cancel();
        EXPECT_EQ(-1, run.job->Start()) << "cancelled";
    }
}

TEST_F(JobProtocolTest, CancelDuringReceiveWaitEndsTheThreadWithoutNotice) {
    JobRun run;
    // kNeverAnswer holds the first request without an answer, which keeps the thread inside its
    // receive wait.
    run.connection.SetPlanner([](int, AnswerPlan* plan) { plan->kind = AnswerPlan::kNeverAnswer; });
    run.job->AddFile(FileRecord(m_folder.Path(), "a.txt", "a.srv", 10));
    ASSERT_TRUE(run.Start());
    // The test waits until the fake reports the thread waiting, so the cancel lands mid-wait and
    // not before the request.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return run.connection.Waiting(); }));
    EXPECT_EQ(0, run.job->Cancel());
    // The state turns to cancelled as soon as Cancel returns, before the thread has seen the
    // cancel.
    EXPECT_EQ(ferrix::FTS_JOB_CANCELLED, run.job->State());
    // With the caller's reference gone, only the thread's keeps the job: it must give it back.
    run.Finish();
    EXPECT_TRUE(run.connection.Released());
    // A cancelled job sends no notice at all, and it logs its id: 7, which JobRun gives every job.
    EXPECT_TRUE(run.notices.Notices().empty());
    EXPECT_NE(std::string::npos, m_log.Text().find("JOBID=7, 当前下载任务已经被中止"));
}

// A file list may name a couple of hundred thousand files of one folder, whose names are checked
// before the first request: a cancel then (the customer closing the window) must still end the
// thread within the time the library waits for it at its end.
TEST_F(JobProtocolTest, CancelDuringTheNameCheckOfALargeJobEndsTheThreadInTime) {
    // Since no answer ever comes, a thread that finished checking all 50000 names would sit in its
    // receive wait, and the cancel lands as soon as the connection is up.
    JobRun run;
    run.connection.SetPlanner([](int, AnswerPlan* plan) { plan->kind = AnswerPlan::kNeverAnswer; });
    for (int i = 0; i < 50000; ++i) {
        const std::string name = "数据" + std::to_string(i) + ".bin";
        run.job->AddFile(FileRecord(m_folder.Path(), name, name + ".srv", 10));
    }
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return run.connection.Connected(); }));
    EXPECT_EQ(0, run.job->Cancel());
    // Finish returns false when the configuration is not let go within kThreadEndWaitSeconds, so a
    // name check that ignores the cancel fails here.
    EXPECT_TRUE(run.Finish(ferrix::kThreadEndWaitSeconds * 1000));
    EXPECT_TRUE(run.notices.Notices().empty());
}

TEST_F(JobProtocolTest, ReceiveTimeoutsAreWaitedThrough) {
    JobRun run;
    std::string bytes = PatternBytes(307200 + 10, 3);
    run.connection.Serve("soft/", "a.srv", bytes);
    // Each answer is preceded by six receive timeouts, which the job must wait through rather than
    // fail on. The 307210 bytes take two requests, so both waits are tested.
    run.connection.SetPlanner([](int, AnswerPlan* plan) { plan->timeoutsFirst = 6; });
    run.job->AddFile(FileRecord(m_folder.Path(), "a.txt", "a.srv", 307210));
    EXPECT_EQ(FTS_NOTIFY_FINISHED, run.RunToEnd().status);
    EXPECT_EQ(bytes, ReadWholeFile(m_folder.Path() + "a.txt"));
}

// A failed job leaves nothing of what it received: a partial file is never read again, and a few
// hundred failures would fill the customer's folder.
TEST_F(JobProtocolTest, EveryBrokenAnswerGivesOneFailureAndLeavesOnlyTheOldFiles) {
    // atRequest is the index, counted from zero, of the request whose answer is broken, and the
    // requests before it are served normally. The failure's file name is empty for business
    // failures, error text and a lost link, and is the local name for faults in the chunk data.
    struct Case {
        const char* what;
        int atRequest;
        std::function<void(AnswerPlan*)> plan;
        const char* fileName;  // FileName of the failure notice
    } cases[] = {
        {"business failure", 0, [](AnswerPlan* p) { p->kind = AnswerPlan::kBusinessFailure; p->text = "文件不存在"; }, ""},
        {"business failure after a chunk", 1, [](AnswerPlan* p) { p->kind = AnswerPlan::kBusinessFailure; }, ""},
        {"error text", 1, [](AnswerPlan* p) { p->kind = AnswerPlan::kErrorText; p->text = "服务忙"; }, ""},
        {"link lost at the second chunk", 1, [](AnswerPlan* p) { p->kind = AnswerPlan::kLinkLost; }, ""},
        {"link lost at the third chunk", 2, [](AnswerPlan* p) { p->kind = AnswerPlan::kLinkLost; }, ""},
        {"no vc_data", 1, [](AnswerPlan* p) { p->omitData = true; }, "a.txt"},
        {"empty middle chunk", 0, [](AnswerPlan* p) { p->emptyData = true; }, "a.txt"},
        {"empty middle chunk after a chunk", 1, [](AnswerPlan* p) { p->emptyData = true; }, "a.txt"},
        {"l_start_pos past the end", 1, [](AnswerPlan* p) { p->startShift = 1; }, "a.txt"},
        {"l_start_pos before the end", 1, [](AnswerPlan* p) { p->startShift = -100; }, "a.txt"},
    };
    // 614407 bytes make three requests, at 0, 307200 and 614400, the last carrying 7 bytes, so
    // atRequest 2 breaks the file's final request.
    std::string bytes = PatternBytes(307200 * 2 + 7, 4);
    for (const Case& c : cases) {
        testsupport::ScratchFolder folder;
        const std::string old = PatternBytes(5000, 44);
        // The old a.txt of 5000 bytes differs from the served bytes, so any overwrite would show,
        // and other.bin checks that the cleanup removes nothing else.
        folder.WriteFile("a.txt", old);
        folder.WriteFile("other.bin", "another file of the folder");
        JobRun run;
        run.connection.Serve("soft/", "a.srv", bytes);
        int at = c.atRequest;
        auto plan = c.plan;
        // The planner is called for every request's index, but it alters only the chosen answer.
        run.connection.SetPlanner([at, plan](int index, AnswerPlan* p) {
            if (index == at) plan(p);
        });
        run.job->AddFile(FileRecord(folder.Path(), "a.txt", "a.srv", static_cast<int>(bytes.size())));
        Notice end = run.RunToEnd();
        // Finish comes before the folder checks, so the thread has ended and closed the partial
        // file by the time the folder is listed.
        run.Finish();
        EXPECT_EQ(FTS_NOTIFY_FAILED, end.status) << c.what;
        EXPECT_EQ(c.fileName, end.fileName) << c.what;
        // The failure notice reports 0 bytes downloaded even after a chunk was written.
        EXPECT_EQ(0u, end.downloaded) << c.what;
        EXPECT_EQ(1, run.notices.Count(FTS_NOTIFY_FAILED)) << c.what;
        EXPECT_EQ(0, run.notices.Count(FTS_NOTIFY_FINISHED)) << c.what;
        // The job stops at the broken answer without retrying, so exactly at + 1 requests were
        // sent.
        EXPECT_EQ(static_cast<size_t>(at + 1), run.connection.Requests().size()) << c.what;
        EXPECT_TRUE(old == ReadWholeFile(folder.Path() + "a.txt")) << c.what;
        // NamesIn ends each name with ';', and no "a.srv.dat" among the names means the partial
        // file was deleted.
        EXPECT_EQ("a.txt;other.bin;", testsupport::NamesIn(folder.Path())) << c.what;
    }
}

// Cancelling removes the partial file at once: the thread notices the cancel only at the end of
// its receive wait, and a new job for the same file may have begun by then.
TEST_F(JobProtocolTest, CancelInMidFileLeavesOnlyTheOldFiles) {
    const std::string old = PatternBytes(3000, 45);
    m_folder.WriteFile("a.txt", old);
    JobRun run;
    // 921611 bytes make four requests, and the third (index 2) is never answered, which leaves two
    // chunks written and two progress notices before the cancel.
    std::string bytes = PatternBytes(307200 * 3 + 11, 6);
    run.connection.Serve("soft/", "a.srv", bytes);
    run.connection.SetPlanner([](int index, AnswerPlan* p) {
        if (index == 2) p->kind = AnswerPlan::kNeverAnswer;
    });
    run.job->AddFile(FileRecord(m_folder.Path(), "a.txt", "a.srv", static_cast<int>(bytes.size())));
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return run.connection.Waiting(); }));
    ASSERT_EQ(2, run.notices.Count(FTS_NOTIFY_PROGRESS));
    EXPECT_EQ(0, run.job->Cancel());
    // The partial file is gone as soon as Cancel returns, while the thread is still in its receive
    // wait.
    EXPECT_EQ("a.txt;", testsupport::NamesIn(m_folder.Path()));
    run.Finish();
    // Like the cancel during a receive wait, this one sends no failure notice.
    EXPECT_EQ(0, run.notices.Count(FTS_NOTIFY_FAILED));
    EXPECT_TRUE(old == ReadWholeFile(m_folder.Path() + "a.txt"));
    EXPECT_EQ("a.txt;", testsupport::NamesIn(m_folder.Path()));
}

// A server that never marks the last piece: the partial file would grow until the next request's
// l_start_pos turned negative. The limit is lowered so that the test writes a few chunks, not 2 GB.
TEST_F(JobProtocolTest, AFileThatNeverEndsFailsBeforeItPassesTheLargestOffset) {
    // Each case writes full chunks until the next one would carry the file past the limit. For
    // 921600 (3 × 307200), three chunks reach the limit exactly and the fourth answer would pass
    // it. For 1228799, the fourth would end at 1228800, one byte over. For 614401, the third would
    // end at 921600. The job sends that next request and fails on its answer, so requests number
    // written + 1.
    struct Case {
        const char* what;
        uint32_t largest;
        size_t written;  // requests answered with a written chunk
    } cases[] = {
        {"limit at a chunk's end", 3u * 307200u, 3},
        {"limit inside a chunk", 4u * 307200u - 1u, 3},
        {"limit just past a chunk's end", 2u * 307200u + 1u, 2},
    };
    for (const Case& c : cases) {
        testsupport::ScratchFolder folder;
        const std::string old = PatternBytes(3000, 46);
        folder.WriteFile("a.txt", old);
        JobRun run;
        // Both limits are set to the case's value.
        run.job->SetPartialLimits(c.largest, c.largest);
        // Old code would go on for ever: the fake gives up after a while.
        run.connection.SetPlanner([](int index, AnswerPlan* p) {
            if (index < 30) {
                p->endless = true;
            } else {
                p->kind = AnswerPlan::kBusinessFailure;
            }
        });
        // The record's size of 1000 bytes is ignored by an endless server: the failure must come
        // from the limit and not from the size.
        run.job->AddFile(FileRecord(folder.Path(), "a.txt", "a.srv", 1000));
        Notice end = run.RunToEnd();
        run.Finish();
        EXPECT_EQ(FTS_NOTIFY_FAILED, end.status) << c.what;
        EXPECT_EQ("a.txt", end.fileName) << c.what;
        std::vector<fakemw::ChunkRequest> requests = run.connection.Requests();
        ASSERT_EQ(c.written + 1, requests.size()) << c.what;
        for (size_t i = 0; i < requests.size(); ++i) {
            // Each request starts at its index times 307200, so no chunk was skipped or sent
            // twice.
            EXPECT_EQ(static_cast<int>(i * 307200), requests[i].startPosition) << c.what;
        }
        EXPECT_EQ(static_cast<int>(c.written), run.notices.Count(FTS_NOTIFY_PROGRESS)) << c.what;
        EXPECT_TRUE(old == ReadWholeFile(folder.Path() + "a.txt")) << c.what;
        EXPECT_EQ("a.txt;", testsupport::NamesIn(folder.Path())) << c.what;
    }
}

// A last piece whose data come as another type than raw bytes reads as no bytes: taken as such it
// would finish the file short, or empty, over the old one.
TEST_F(JobProtocolTest, ChunkDataOfAnotherTypeThanBytesFailsAndKeepsTheOldFile) {
    // update.xml's 321 bytes take one request, and 700000 bytes take three (307200 + 307200 +
    // 85600), so atRequest always marks the last piece. The old file is size / 2 + 7 bytes, so a
    // short or empty finish would differ from it.
    struct Case {
        const char* what;
        const char* localName;
        size_t size;    // of the server's file
        int atRequest;  // the answer with the wrong type: the file's last piece
    } cases[] = {
        {"only piece", "update.xml", 321, 0},
        {"third and last piece", "a.txt", 700000, 2},
    };
    for (const Case& c : cases) {
        // Each case is repeated for every one of the four type letters.
        for (char type : {'S', 'C', 'I', 'F'}) {
            const std::string what = std::string(c.what) + ", type " + type;
            testsupport::ScratchFolder folder;
            const std::string old = PatternBytes(c.size / 2 + 7, 11);
            folder.WriteFile(c.localName, old);
            std::string bytes = PatternBytes(c.size, 12);
            JobRun run;
            run.connection.Serve("soft/", "a.srv", bytes);
            int at = c.atRequest;
            run.connection.SetPlanner([at, type](int index, AnswerPlan* p) {
                if (index == at) p->dataType = type;
            });
            run.job->AddFile(FileRecord(folder.Path(), c.localName, "a.srv", static_cast<int>(c.size)));
            Notice end = run.RunToEnd();
            run.Finish();
            EXPECT_EQ(FTS_NOTIFY_FAILED, end.status) << what;
            EXPECT_EQ(c.localName, end.fileName) << what;
            EXPECT_EQ(0, run.notices.Count(FTS_NOTIFY_FINISHED)) << what;
            EXPECT_EQ(static_cast<size_t>(at + 1), run.connection.Requests().size()) << what;
            EXPECT_TRUE(old == ReadWholeFile(folder.Path() + c.localName)) << what;
            EXPECT_EQ(std::string(c.localName) + ";", testsupport::NamesIn(folder.Path())) << what;
        }
    }
    // The log must carry the line for a content field that is not bytes.
    EXPECT_NE(std::string::npos, m_log.Text().find("下载内容字段不是字节类型"));
}

TEST_F(JobProtocolTest, ConnectFailureGivesOneFailureWithEmptyName) {
    JobRun run;
    // When the connect fails, the job sends no request and exactly one notice: a failure with an
    // empty file name.
    run.connection.SetConnectResult(K9_ERR_CONNECT_FAILED);
    run.job->AddFile(FileRecord(m_folder.Path(), "a.txt", "a.srv", 10));
    Notice end = run.RunToEnd();
    run.Finish();
    EXPECT_EQ(FTS_NOTIFY_FAILED, end.status);
    EXPECT_EQ("", end.fileName);
    EXPECT_EQ(1u, run.notices.Notices().size());
    EXPECT_TRUE(run.connection.Requests().empty());
}

TEST_F(JobProtocolTest, LeftoverPartialFileOfAnEarlierJobIsDeletedFirst) {
    // A partial file under the name this job uses is already there before the job starts.
    m_folder.WriteFile("a.srv.dat", "left by an earlier job");
    JobRun run;
    std::string bytes = PatternBytes(500, 5);
    run.connection.Serve("soft/", "a.srv", bytes);
    run.job->AddFile(FileRecord(m_folder.Path(), "a.txt", "a.srv", 500));
    EXPECT_EQ(FTS_NOTIFY_FINISHED, run.RunToEnd().status);
    // The finished file equals exactly the 500 served bytes, so nothing of the leftover's text
    // ended up in it.
    EXPECT_EQ(bytes, ReadWholeFile(m_folder.Path() + "a.txt"));
}

TEST_F(JobProtocolTest, ProxyIsConfiguredOnlyWithAProxyType) {
    // The empty proxy type is run next to "socks5". Servers, safe level and send queue size are
    // written in both runs, but any "proxy/" key only when a type is given.
    for (const char* proxyType : {"", "socks5"}) {
        JobRun run(proxyType);
        run.connection.Serve("soft/", "a.srv", "x");
        run.job->AddFile(FileRecord(m_folder.Path(), "a.txt", "a.srv", 1));
        ASSERT_EQ(FTS_NOTIFY_FINISHED, run.RunToEnd().status) << proxyType;
        run.Finish();
        std::map<std::string, std::string> settings = run.config.Settings();
        EXPECT_EQ("127.0.0.1:9", settings["k9sdk/servers"]);
        EXPECT_EQ("none", settings["safe/safe_level"]);
        EXPECT_EQ("1000", settings["k9sdk/send_queue_size"]);
        if (*proxyType) {
            EXPECT_EQ("socks5", settings["proxy/proxy_type"]);
            EXPECT_EQ("10.0.0.9", settings["proxy/ip"]);
            EXPECT_EQ("1080", settings["proxy/port"]);
            EXPECT_EQ("proxyuser", settings["proxy/user_name"]);
            EXPECT_EQ("proxy-secret", settings["proxy/password"]);
        } else {
            // With no proxy type, no setting's key may begin with "proxy/", and find returning
            // anything but 0 shows that.
            for (const auto& setting : settings) EXPECT_NE(0u, setting.first.find("proxy/")) << setting.first;
        }
    }
    // The proxy password is written into the configuration, but it must never appear in the log.
    EXPECT_EQ(std::string::npos, m_log.Text().find("proxy-secret"));
}

}  // namespace
