// Writes the game's icon as PNGs for the desktop's icon theme:
//
//   icon_maker DIR SIZE...   DIR/<SIZE>x<SIZE>/apps/crustline.png for each SIZE (1 to 1024)
//
// The build runs it, and the install puts DIR under share/icons/hicolor.
#include <stb_image_write.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "icon_maker/pizza_icon.h"

namespace {

constexpr int MAX_SIZE = 1024;

// A number that fits only in part is refused: "16px" parses as 16 but end stops at the p, and "0"
// or "1025" fails the range. from_chars also takes no leading space or plus sign. size can already
// be overwritten when this returns false, so use it only after true.
bool ParseSize(std::string_view text, int& size) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    return error == std::errc() && end == text.data() + text.size() && size >= 1 && size <= MAX_SIZE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: icon_maker DIR SIZE...\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    // Sizes are handled one at a time, so a bad size or a failed write stops the run but leaves
    // the icons of earlier sizes on disk.
    for (int i = 2; i < argc; ++i) {
        int size = 0;
        if (!ParseSize(argv[i], size)) {
            std::fprintf(stderr, "icon_maker: a size is a whole number from 1 to %d, not '%s'\n", MAX_SIZE, argv[i]);
            return 2;
        }
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = root / name / "apps";
        std::error_code error;
        // A directory that already exists is no error, so a repeated run passes here.
        std::filesystem::create_directories(dir, error);
        if (error) {
            std::fprintf(stderr, "icon_maker: cannot make %s: %s\n", dir.c_str(), error.message().c_str());
            return 1;
        }
        const std::filesystem::path file = dir / "crustline.png";
        const auto rgba = icon_maker::DrawPizzaIcon(size);
        // The last argument is the bytes per row: four per pixel with no padding, so 64 for a 16
        // px icon.
        if (!stbi_write_png(file.c_str(), size, size, 4, rgba.data(), size * 4)) {
            std::fprintf(stderr, "icon_maker: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
