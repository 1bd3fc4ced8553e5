#include <gtest/gtest.h>

#include <spdlog/spdlog.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests check warnings through a capturing sink where they matter; keep the output readable.
    spdlog::set_level(spdlog::level::err);
    return RUN_ALL_TESTS();
}
