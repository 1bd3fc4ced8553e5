/*
 * Loads PNG files, measures how far two pictures differ and turns the measure into a test result.
 * A test derives from the fixture, fills an Image with what it drew and hands it over under a
 * name, which selects the file in the reference folder. Before each test the fixture tries to
 * create an offscreen context and skips the test where that fails.
 */
#pragma once
// Offscreen pictures compared with reference pictures kept beside the tests. A mismatch leaves the
// actual picture next to the reference as *.actual.png to look at (and to adopt, if right).
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/egl_context.h"

namespace testing_support {

using engine::EglContext;

struct Image {
    int width = 0;
    int height = 0;
    // Four bytes per pixel, rows packed without padding.
    std::vector<uint8_t> rgba;
};

inline bool LoadPng(const std::string& path, Image& image) {
    int channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds, so the byte count below is right
    // for grey and RGB files too.
    uint8_t* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (!data) return false;
    image.rgba.assign(data, data + static_cast<size_t>(image.width) * image.height * 4);
    stbi_image_free(data);
    return true;
}

// Software rasterisers differ a little between versions: allow small per-channel noise and a few
// stray pixels along edges, but not a changed colour, shape or layout.
struct Difference {
    double meanAbs = 0;
    double badFraction = 0;
};

// Both pictures must have the same size, because offsets taken from `a` are used in `b` as well.
// Alpha is not compared.
inline Difference Compare(const Image& a, const Image& b) {
    Difference d;
    size_t bad = 0;
    double sum = 0;
    const size_t pixels = a.rgba.size() / 4;
    for (size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int diff = std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c]));
            sum += diff;
            worst = std::max(worst, diff);
        }
        // A pixel counts once, by its worst channel: differences of 10, 30 and 5 add 45 to the sum
        // and one bad pixel.
        if (worst > 24) ++bad;
    }
    d.meanAbs = sum / (pixels * 3.0);
    d.badFraction = static_cast<double>(bad) / pixels;
    return d;
}

class ReferenceImageTest : public ::testing::Test {
protected:
    explicit ReferenceImageTest(std::string referenceDir) : _referenceDir(std::move(referenceDir)) {}

    void SetUp() override {
        if (!_probe.Create()) GTEST_SKIP() << "no EGL offscreen context on this machine: " << _probe.Error();
        _probe.Destroy();
    }

    void CheckAgainstReference(const std::string& name, const Image& actual) {
        // The name is appended as it is, so the folder has to end with a slash.
        const std::string expectedPath = _referenceDir + name + ".png";
        const std::string actualPath = _referenceDir + name + ".actual.png";
        Image expected;
        const bool haveReference = LoadPng(expectedPath, expected);
        bool same = false;
        if (haveReference && expected.width == actual.width && expected.height == actual.height) {
            const Difference d = Compare(expected, actual);
            // Both limits are strict: of 10000 pixels, 39 may be bad, while 40 give exactly 0.004
            // and fail.
            same = d.meanAbs < 1.5 && d.badFraction < 0.004;
            EXPECT_TRUE(same) << name << ": mean difference " << d.meanAbs << ", pixels off " << d.badFraction * 100
                              << "%; the actual picture is " << actualPath;
        } else {
            ADD_FAILURE() << (haveReference ? "size differs from " : "no reference picture ") << expectedPath
                          << "; the actual picture is " << actualPath;
        }
        if (same) {
            // A pass also clears away the picture an earlier failure left.
            std::remove(actualPath.c_str());
        } else {
            stbi_write_png(actualPath.c_str(), actual.width, actual.height, 4, actual.rgba.data(), actual.width * 4);
        }
    }

    std::string _referenceDir;
    EglContext _probe;
};

}  // namespace testing_support
