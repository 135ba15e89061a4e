#pragma once

#include "Main/CommandLine.h"
#include "Main/PlayRunner.h"
#include "Main/SingleStage.h"

#include <memory>
#include <string>

namespace Main {

// Sets the engine up from the command line, starts the first scene and runs the frame loop.
class Program {
public:
    explicit Program(CommandLine commandLine) : _cl(std::move(commandLine)) {}
    int Run();

private:
    bool Configure();
    void ConfigureDataServer();
    bool StartDisplay();
    // A stage asked for by number, stroke or report, or a stage scene named: one stage alone.
    bool IsSingleStage() const;
    bool LoadFirstScene();
    bool RunLoop();
    void Shutdown();
    // The outcome as JSON on stdout, when asked for.
    void Report();

    CommandLine _cl;
    std::unique_ptr<SingleStage> _singleStage;
    std::unique_ptr<PlayRunner> _play;
    // Removed at the end of the run.
    std::string _scratchDataDir;
};

} // namespace Main
