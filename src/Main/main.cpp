#include "Main/CommandLine.h"
#include "Main/Program.h"

#include <cstdio>

int main(int argc, char** argv) {
    Main::CommandLine cl = Main::CommandLine::Parse(argc, argv);
    if (cl.help) {
        std::fputs(Main::CommandLine::Usage(), stdout);
        return 0;
    }
    if (!cl.errors.empty()) {
        for (auto& e : cl.errors)
            std::fprintf(stderr, "inkguard: %s\n", e.c_str());
        std::fputs(Main::CommandLine::Usage(), stderr);
        return 2;
    }
    return Main::Program(cl).Run();
}
