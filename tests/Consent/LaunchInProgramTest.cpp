/*
 * Runs the built game as a separate process and judges the consent step by its printed log and
 * exit code. SetUp assembles a content directory of links to the shipped files, PointEndpointAt
 * adds the developer info, and Run starts the binary on both. The data directory is the same for
 * each run within a test, which lets a second run show that the choice made in the first was kept.
 * LinesAmong boils the output down to a short sequence that can be compared in order.
 */
#include "Support/GameBinary.h"
#include "Support/LoopbackServer.h"

#include <gmock/gmock.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The shipped content, with the developer's endpoint moved to a loopback port.
class LaunchInProgramTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running. The top-level entries are linked
    // one by one, with Consent left out, because that directory has to be a real one for
    // DeveloperInfo.json to be written into it.
    void SetUp() override {
        ASSERT_TRUE(_tmp.Made());
        fs::create_directories(_root / "content" / "Consent");
        for (const auto& entry : fs::directory_iterator(INKGUARD_CONTENT_DIR))
            if (entry.path().filename() != "Consent")
                fs::create_directory_symlink(entry.path(), _root / "content" / entry.path().filename());
        fs::create_symlink(fs::path(INKGUARD_CONTENT_DIR) / "Consent" / "ConsentDialog.json",
                           _root / "content" / "Consent" / "ConsentDialog.json");
    }
    // Must come before Run, since SetUp writes no developer info. The temporary stream closes at
    // the end of the statement, so the game finds a complete file.
    void PointEndpointAt(int port) {
        std::ofstream(_root / "content" / "Consent" / "DeveloperInfo.json")
            << R"({"_name": "Loom Lab", "_domain": "127.0.0.1:)" << port
            << R"(", "_privacyPolicyUrl": "https://loom.example/privacy", "_termsOfServiceUrl": "https://loom.example/terms"})";
    }
    // The game without --scene, headless with its log; everything it printed.
    std::string Run(const std::string& extra, int& exitCode) {
        Tests::GamePlay run =
            Tests::RunBinary("--headless --dev --seconds 3 --content-dir " + (_root / "content").string() +
                             " --data-dir " + (_root / "data").string() + " --base-url http://127.0.0.1:" +
                             std::to_string(Tests::RefusedPort()) + "/ " + extra);
        exitCode = run.exitCode;
        return run.output;
    }

    // `_root` refers into `_tmp`, and members are initialised in the order of declaration, so
    // `_tmp` has to stay first.
    Tests::TempDir _tmp{"inkguard-launch"};
    const fs::path& _root = _tmp.Path();
};

// The launcher's lines of `output` (up to the next scene) that match one of `wanted`, in the order printed.
std::vector<std::string> LinesAmong(const std::string& output, const std::vector<std::string>& wanted) {
    std::vector<std::string> found;
    const auto next = output.find("the privacy choice is applied; next is Root");
    // The marker is 43 characters long, so cutting 50 after its start keeps its own line in the
    // text. If the marker was not printed, the whole output is searched.
    std::istringstream in(next == std::string::npos ? output : output.substr(0, next + 50));
    for (std::string line; std::getline(in, line);)
        for (const auto& w : wanted)
            if (line.find(w) != std::string::npos) found.push_back(w);
    return found;
}

TEST_F(LaunchInProgramTest, WithTheNetworkAbsentTheGameStartsWithTrackingAllowed) {
    PointEndpointAt(Tests::RefusedPort());
    // Starts at -1 so that a result which was not filled in cannot pass for success.
    int exitCode = -1;
    const std::string output = Run("", exitCode);
    EXPECT_EQ(exitCode, 0) << output;
    // The failed request must come first, then one opt-in for each of the five services, then the
    // launcher's closing line.
    EXPECT_THAT(LinesAmong(output, {"Request Error: ", "OptIn", "OptOut", "the privacy choice is applied"}),
                ::testing::ElementsAre("Request Error: ", "OptIn", "OptIn", "OptIn", "OptIn", "OptIn",
                                       "the privacy choice is applied"))
        << output;
}

TEST_F(LaunchInProgramTest, AnOptOutDeepLinkAsksNobodyAndOptsEveryServiceOut) {
    Tests::LoopbackServer server;
    // The server has a message ready that would bring up the dialog, so zero hits below means that
    // the launcher did not ask, not that nothing was there to answer.
    server.Serve("/apps/tracking/", R"({"message": "Please choose"})");
    PointEndpointAt(server.Port());
    int exitCode = -1;
    const std::string output = Run("--deeplink 'inkguard://open?optout=1' --language ja", exitCode);
    EXPECT_EQ(exitCode, 0) << output;
    EXPECT_EQ(server.Hits(), 0);
    EXPECT_THAT(LinesAmong(output, {"#WrenL: Optout", "OptIn", "OptOut", "the privacy choice is applied"}),
                ::testing::ElementsAre("#WrenL: Optout", "OptOut", "OptOut", "OptOut", "OptOut", "OptOut",
                                       "the privacy choice is applied"))
        << output;

    // A run that starts past the launcher keeps to the choice all the same.
    const std::string stage = Run("--stage 1", exitCode);
    EXPECT_EQ(exitCode, 0) << stage;
    EXPECT_THAT(LinesAmong(stage, {"OptIn", "OptOut"}),
                ::testing::ElementsAre("OptOut", "OptOut", "OptOut", "OptOut", "OptOut"))
        << stage;

    // A bad language is refused before the run.
    EXPECT_THAT(Run("--language klingon", exitCode), ::testing::HasSubstr("needs a language code"));
    EXPECT_EQ(exitCode, 2);
}

TEST_F(LaunchInProgramTest, APlayScriptAnswersTheDialogAndTheGameGoesOnToTheTitle) {
    Tests::LoopbackServer server;
    server.Serve("/apps/tracking/", R"({"message": "May %D_NAME% use your data for ads?"})");
    PointEndpointAt(server.Port());
    const fs::path script = _root / "agree.json";
    // Two steps: press Agree as soon as the dialog offers it, within 5 seconds, then wait up to 30
    // for the title. "stepsDone":2 below therefore means that both were carried out.
    std::ofstream(script) << R"([{"press": "Agree", "timeout": 5}, {"waitScreen": "title", "timeout": 30}])";
    int exitCode = -1;
    std::string output = Run("--report json --play " + script.string(), exitCode);
    EXPECT_EQ(exitCode, 0) << output;
    EXPECT_EQ(server.Hits(), 1);
    EXPECT_THAT(
        LinesAmong(output, {"OptIn", "OptOut", "the privacy choice is applied"}),
        ::testing::ElementsAre("OptIn", "OptIn", "OptIn", "OptIn", "OptIn", "the privacy choice is applied"))
        << output;
    EXPECT_THAT(output, ::testing::HasSubstr(R"("result":"Done")"));
    EXPECT_THAT(output, ::testing::HasSubstr(R"("stepsDone":2)"));

    // Settled: the next start asks nobody.
    output = Run("", exitCode);
    EXPECT_EQ(exitCode, 0) << output;
    // The server counts over both runs, so a total that is still 1 means the second start made no
    // request.
    EXPECT_EQ(server.Hits(), 1) << output;
}

} // namespace
