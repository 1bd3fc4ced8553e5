#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_run.h"
#include "app/resource_root.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = app::ParseCommandLine(args);
    if (auto* error = std::get_if<app::ParseError>(&parsed)) {
        std::cerr << "crustline: " << error->message << "\n";
        return 2;
    }
    auto options = std::get<app::Options>(parsed);
    if (options.help) {
        std::cout << app::HelpText();
        return 0;
    }
    // --resources wins; otherwise the installed share folder, then the build tree's copy.
    if (options.resourcesDir.empty()) {
        const auto executable = app::RunningExecutable(argc > 0 ? argv[0] : "");
        const auto root = app::FindResourceRoot(executable);
        if (root.empty()) {
            std::cerr << "crustline: cannot find the game's content; looked in";
            for (const auto& candidate : app::ResourceRootCandidates(executable)) std::cerr << " " << candidate;
            std::cerr << " (give --resources DIR)\n";
            return 2;
        }
        options.resourcesDir = root.string();
    }
    try {
        return app::Run(options, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        // Wherever it ran out (the host's start, a library): a short message, and no content blamed.
        std::cerr << "crustline: out of memory\n";
        return 1;
    }
}
