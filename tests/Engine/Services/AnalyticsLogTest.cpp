/*
 * Checks that recorded events survive restarts, failed writes, refused uploads and a kill, and
 * that each reaches the JSON Lines file once. Record puts an event into a queue on disk; a frame
 * or Flush then moves queued events to the file, and a frame also offers them to the uploader if
 * one is set. Each line carries a sequence number that keeps growing after the log is reopened.
 * Several tests close the log, alter its files and open it again to see how it carries on.
 */
#include "Engine/Services/AnalyticsLog.h"

#include "Support/AdsFixture.h"
#include "Support/LogCapture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>

namespace {

using namespace Tests;
using Engine::Services::AnalyticsLog;

class AnalyticsLogTest : public AdsFixture {
protected:
    // Reads the file as it stands, without parsing. A file that does not exist also gives an empty
    // text.
    std::string FileText() const {
        std::ifstream in(AnalyticsLog::JsonLinesPath());
        return {(std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()};
    }
};

TEST_F(AnalyticsLogTest, EventsAreQueuedAtOnceAndReachTheFileOnTheNextFrame) {
    ASSERT_TRUE(AnalyticsLog::Record("game_analytics", "design", {{"event_id", std::string("a:b")}}));
    ASSERT_TRUE(
        AnalyticsLog::Record("social", "app_event", {{"n", std::int64_t{3}}, {"ok", true}, {"x", 0.5}}));
    EXPECT_EQ(AnalyticsLog::PendingCount(), 2u);
    EXPECT_EQ(FileText(), "");
    Engine::Runtime::RunFrame();
    EXPECT_EQ(AnalyticsLog::PendingCount(), 0u);

    auto lines = JsonLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["service"], "game_analytics");
    EXPECT_EQ(lines[0]["event"], "design");
    EXPECT_EQ(lines[0]["fields"]["event_id"], "a:b");
    EXPECT_TRUE(lines[0]["time"].is_string());
    // The braces become a JSON object, not an array, because each inner pair begins with a string.
    EXPECT_EQ(lines[1]["fields"], nlohmann::json({{"n", 3}, {"ok", true}, {"x", 0.5}}));
    // Only the order of the numbers is checked, not where they start.
    EXPECT_LT(lines[0]["seq"].get<int>(), lines[1]["seq"].get<int>());
    // The in-memory log holds the same lines.
    ASSERT_EQ(AnalyticsLog::Recent().size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(AnalyticsLog::Recent()[1].line), lines[1]);
}

TEST_F(AnalyticsLogTest, ReopeningWritesNothingTwiceAndKeepsNumbering) {
    AnalyticsLog::Record("s", "one");
    AnalyticsLog::Close();
    ASSERT_TRUE(AnalyticsLog::Open(DataDir()));
    AnalyticsLog::Record("s", "two");
    AnalyticsLog::Close();
    // A lost queue file must not restart the numbering below what the file already has.
    std::filesystem::remove(DataDir() + "/analytics-queue.sqlite3");
    // SQLite keeps recent changes in these side files, so the queue is only really lost if they go
    // with it.
    std::filesystem::remove(DataDir() + "/analytics-queue.sqlite3-wal");
    std::filesystem::remove(DataDir() + "/analytics-queue.sqlite3-shm");
    ASSERT_TRUE(AnalyticsLog::Open(DataDir()));
    AnalyticsLog::Record("s", "three");
    auto lines = JsonLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "one");
    EXPECT_EQ(lines[1]["event"], "two");
    EXPECT_EQ(lines[2]["event"], "three");
    // With the queue gone, the last number can only have come from the file itself.
    EXPECT_GT(lines[2]["seq"].get<int>(), lines[1]["seq"].get<int>());
}

TEST_F(AnalyticsLogTest, APartialLastLineIsCutAndItsEventWrittenWhole) {
    AnalyticsLog::Record("s", "kept");
    // Puts a whole line into the file first, so that the fragment below follows a complete one.
    AnalyticsLog::Flush();
    AnalyticsLog::Close();
    // As if a crash came in the middle of an append: half a line, no newline.
    { std::ofstream(AnalyticsLog::JsonLinesPath(), std::ios::app) << "{\"seq\":99,\"time\":\"20"; }
    ASSERT_TRUE(AnalyticsLog::Open(DataDir()));
    AnalyticsLog::Record("s", "after");
    auto lines = JsonLines();
    // The fragment is gone. Had it stayed, the next event would have been joined to it and the
    // line could not be parsed.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "kept");
    EXPECT_EQ(lines[1]["event"], "after");
}

TEST_F(AnalyticsLogTest, AnUnwritableFileKeepsEventsQueued) {
    // A directory where the file should be: every append fails.
    std::filesystem::create_directories(AnalyticsLog::JsonLinesPath());
    {
        // Captures only while the file cannot be written; the block ends before the log is
        // reopened.
        Tests::LogCapture errors;
        AnalyticsLog::Record("s", "waiting");
        AnalyticsLog::Flush();
        // Retried every few seconds, said once.
        Run(21.0f);
        EXPECT_EQ(AnalyticsLog::PendingCount(), 1u);
        ASSERT_EQ(errors.Lines().size(), 1u);
        EXPECT_NE(errors.Lines()[0].find("cannot open " + AnalyticsLog::JsonLinesPath()), std::string::npos)
            << errors.Lines()[0];
    }
    AnalyticsLog::Close();
    // The directory is empty, so remove can delete it, and the path is free for a real file.
    std::filesystem::remove(AnalyticsLog::JsonLinesPath());
    ASSERT_TRUE(AnalyticsLog::Open(DataDir()));
    auto lines = JsonLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "waiting");
    // The event outlived Close in the queue, and it leaves the queue only now that it has been
    // written.
    EXPECT_EQ(AnalyticsLog::PendingCount(), 0u);
}

// Events stay queued until the receiver takes them, and reach the file once either way.
TEST_F(AnalyticsLogTest, UploadedEventsLeaveTheQueueOnlyWhenAccepted) {
    std::vector<std::string> bodies;
    std::vector<std::function<void(bool)>> answers;
    // Keeps each body and its callback without answering, so the test decides when a batch is
    // accepted or refused.
    AnalyticsLog::SetUploader([&](const std::string& body, std::function<void(bool)> done) {
        bodies.push_back(body);
        answers.push_back(std::move(done));
    });
    for (int i = 0; i < 3; ++i)
        AnalyticsLog::Record("s", "e" + std::to_string(i));
    Engine::Runtime::RunFrame();
    ASSERT_EQ(bodies.size(), 1u);
    // Each event is one line ended by a newline, so three newlines mean that all three events went
    // out in one batch.
    EXPECT_EQ(std::count(bodies[0].begin(), bodies[0].end(), '\n'), 3);
    EXPECT_EQ(JsonLines().size(), 3u) << "the file does not wait for the receiver";

    Run(1.0f);
    EXPECT_EQ(bodies.size(), 1u) << "one batch at a time";
    answers[0](false); // e.g. a 503
    Run(1.0f);
    EXPECT_EQ(AnalyticsLog::PendingCount(), 3u);
    EXPECT_EQ(bodies.size(), 1u) << "a refused batch waits before it is offered again";
    // Together with the second above, 5.5 seconds have passed since the refusal, enough for the
    // next offer.
    Run(4.5f);
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[1], bodies[0]);
    // Recorded while the second batch is still unanswered. Accepting that batch must remove its
    // three events and not this one, which the next frame then offers as the third batch.
    AnalyticsLog::Record("s", "late");
    answers[1](true);
    Engine::Runtime::RunFrame();
    EXPECT_EQ(AnalyticsLog::PendingCount(), 1u) << "only what was accepted leaves";
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_NE(bodies[2].find("\"late\""), std::string::npos);
    answers[2](true);
    Engine::Runtime::RunFrame();
    EXPECT_EQ(AnalyticsLog::PendingCount(), 0u);
    // Three events and the late one: the refused and repeated batch was not written to the file
    // again.
    EXPECT_EQ(JsonLines().size(), 4u);
    // The uploader refers to local variables of this test, so it is removed before they go.
    AnalyticsLog::SetUploader({});
}

TEST_F(AnalyticsLogTest, ALongFileIsReadFromItsEnd) {
    AnalyticsLog::Close();
    {
        std::ofstream out(AnalyticsLog::JsonLinesPath());
        for (int seq = 1; seq <= 3000; ++seq)
            out << "{\"seq\":" << seq
                << ",\"time\":\"2026-01-01T00:00:00.000Z\",\"service\":\"old\",\"event\":\"e\"}\n";
        out << "{\"seq\":3001,\"ti"; // cut off by a crash
    }
    // Without the queue, the next number has to be found in the file.
    std::filesystem::remove(AnalyticsLog::QueuePath());
    ASSERT_TRUE(AnalyticsLog::Open(DataDir()));
    AnalyticsLog::Record("s", "new");
    auto lines = JsonLines();
    ASSERT_EQ(lines.size(), 3001u);
    EXPECT_EQ(lines.back()["event"], "new");
    // Only a number above 3000 is asked for, since the cut line's own number may or may not be
    // used again.
    EXPECT_GT(lines.back()["seq"].get<int>(), 3000);
}

// A process killed with SIGKILL while it sends events loses none whose Record had returned, and
// none is written twice.
TEST_F(AnalyticsLogTest, KilledSenderLosesNoAcknowledgedEvent) {
    AnalyticsLog::Close();
    // The child writes an event's index here only after Record has returned, so each number the
    // parent reads stands for an event that must not be lost.
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(acks[0]);
        // A connection must not cross fork(); the child opens its own.
        if (!AnalyticsLog::Open(DataDir())) _exit(2);
        for (std::int32_t i = 0;; ++i) {
            if (!AnalyticsLog::Record("test", "tick", {{"i", std::int64_t{i}}})) _exit(3);
            if (write(acks[1], &i, sizeof i) != sizeof i) _exit(4);
            // Move some to the file as the frame loop would, so the kill may land mid-append.
            if (i % 7 == 6) AnalyticsLog::Flush();
        }
    }
    // With the parent's own write end closed, read reports the end once the child is dead.
    // Otherwise the second loop would wait forever.
    close(acks[1]);
    std::int32_t acked = -1, value = 0;
    // The pipe passes such small writes whole, so a read gives a complete index. The child is
    // killed only after it has confirmed event 300.
    while (acked < 300 && read(acks[0], &value, sizeof value) == sizeof value)
        acked = value;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Acknowledgements already in the pipe count too.
    while (read(acks[0], &value, sizeof value) == sizeof value)
        acked = value;
    close(acks[0]);
    // A child that stopped at one of its own checks would have an exit code instead of a signal.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the sender ended by itself";
    ASSERT_GE(acked, 300);

    ASSERT_TRUE(AnalyticsLog::Open(DataDir()));
    // A multiset keeps duplicates, so an event written twice is counted as 2.
    std::multiset<int> seen;
    for (const auto& line : JsonLines("test"))
        seen.insert(line["fields"]["i"].get<int>());
    // Stops at the last acknowledged index: the kill may fall between Record and the write to the
    // pipe, so a later event may or may not be in the file.
    for (int i = 0; i <= acked; ++i)
        EXPECT_EQ(seen.count(i), 1u) << "event " << i;
}

} // namespace
