#include <gtest/gtest.h>

#include <spdlog/spdlog.h>

#include <filesystem>

#include "engine/resources/resources.h"
#include "engine/resources/strings.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests check warnings through a capturing sink where they matter; keep the output readable.
    spdlog::set_level(spdlog::level::err);
    // The shipped texts in English, as a player with an English system sees them, whatever the
    // machine's locale.
    engine::Resources::SetRoot(std::filesystem::path(CRUSTLINE_SOURCE_DIR) / "resources");
    engine::Strings::Load();
    engine::Strings::SetLanguage(engine::Strings::ENGLISH);
    engine::Resources::SetRoot(engine::Resources::DefaultRoot());
    return RUN_ALL_TESTS();
}
