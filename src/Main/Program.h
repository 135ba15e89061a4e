#pragma once

#include "Main/CommandLine.h"

namespace Main {

// Sets the engine up from the command line, starts the first scene and runs the frame loop.
class Program {
public:
    explicit Program(CommandLine commandLine) : _cl(std::move(commandLine)) {}
    int Run();

private:
    bool Configure();
    bool StartDisplay();
    bool LoadFirstScene();
    bool RunLoop();
    void Shutdown();

    CommandLine _cl;
};

} // namespace Main
