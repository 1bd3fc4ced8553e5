/*
 * Checks that numbers become the shortest fixed-notation text that reads back as the same value,
 * using a decimal point from process-wide separators that the fixture resets around each test.
 */
#include "engine/platform/number_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

struct NumberFormatDecimal : ::testing::Test {
    void SetUp() override { NumberFormat::Set(",", "."); }
    void TearDown() override { NumberFormat::Set(",", "."); }
};

TEST_F(NumberFormatDecimal, IsShortestRoundTripInFixedNotation) {
    EXPECT_EQ(NumberFormat::Decimal(1e21), "1000000000000000000000");
    EXPECT_EQ(NumberFormat::Decimal(1.5e-10), "0.00000000015");
    EXPECT_EQ(NumberFormat::Decimal(16777217.0f), "16777216");  // the float it became
    EXPECT_EQ(NumberFormat::Decimal(0.3f), "0.3");
    EXPECT_EQ(NumberFormat::Decimal(0.3), "0.3");
    // Widening 0.3f to double keeps the float's rounding error, so the shortest text that
    // identifies the double needs far more digits than the float did.
    EXPECT_EQ(NumberFormat::Decimal(static_cast<double>(0.3f)), "0.30000001192092896");
    // Subnormals have the longest fixed forms of all.
    EXPECT_EQ(NumberFormat::Decimal(std::numeric_limits<double>::denorm_min()).size(), 326u);
}

TEST_F(NumberFormatDecimal, UsesTheLocaleDecimalPointAndNoGrouping) {
    NumberFormat::Set(".", ",");
    EXPECT_EQ(NumberFormat::Decimal(1234.5), "1234,5");
    EXPECT_EQ(NumberFormat::Decimal(-0.0f), "0");
}

}  // namespace
}  // namespace engine
