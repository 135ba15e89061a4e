/*
 * Turns the command line into a run: a help request is answered first, even beside faulty flags,
 * errors then end with the usage code, and otherwise Run gives the exit code.
 */
#include "Main/CommandLine.h"
#include "Main/Program.h"

#include <cstdio>

int main(int argc, char** argv) {
    Main::CommandLine cl = Main::CommandLine::Parse(argc, argv);
    if (cl.help) {
        std::fputs(Main::CommandLine::Usage().c_str(), stdout);
        return Main::CommandLine::kExitPlayed;
    }
    if (!cl.errors.empty()) {
        for (auto& e : cl.errors)
            std::fprintf(stderr, "inkguard: %s\n", e.c_str());
        std::fputs("run 'inkguard --help' for the flags\n", stderr);
        return Main::CommandLine::kExitUsage;
    }
    return Main::Program(std::move(cl)).Run();
}
