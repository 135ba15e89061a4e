#pragma once

#include "Main/CommandLine.h"
#include "Main/PlayRunner.h"
#include "Main/StagePlay.h"

#include <memory>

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
    bool LoadFirstScene();
    bool RunLoop();
    void Shutdown();
    // The outcome as JSON on stdout, when asked for.
    void Report();

    CommandLine _cl;
    std::unique_ptr<StagePlay> _stagePlay;
    std::unique_ptr<PlayRunner> _play;
};

} // namespace Main
