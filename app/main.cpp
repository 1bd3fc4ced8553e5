#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_run.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = app::ParseCommandLine(args);
    if (auto* error = std::get_if<app::ParseError>(&parsed)) {
        std::cerr << "crustline: " << error->message << "\n";
        return 2;
    }
    const auto& options = std::get<app::Options>(parsed);
    if (options.help) {
        std::cout << app::HelpText();
        return 0;
    }
    return app::Run(options, std::cout, std::cerr);
}
