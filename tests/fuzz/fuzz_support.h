#pragma once
// What the fuzz targets share: a scratch folder for the files a target must read from disk, a
// quiet log (a bad input is logged on every run otherwise, which costs more than the parse), and a
// check that stops the run when a property the game relies on does not hold.
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzz_support {

// A folder for this process, removed when it exits. Under /dev/shm where there is one, so the
// file targets are not slowed by the disk.
inline const std::filesystem::path& ScratchDir() {
    struct Folder {
        std::filesystem::path path;
        Folder() {
            std::error_code error;
            const std::filesystem::path shm = "/dev/shm";
            const std::filesystem::path base =
                std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
            path = base / ("crustline-fuzz-" + std::to_string(::getpid()));
            std::filesystem::remove_all(path, error);
            std::filesystem::create_directories(path);
        }
        ~Folder() {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
    };
    static Folder folder;
    return folder.path;
}

// A property that must hold for every input; its failure is a finding like a crash.
inline void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: property broken: %s\n", what);
    std::abort();
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    Require(!out.fail(), "(harness) the input's file is written");
}

inline void QuietLog() {
    spdlog::set_level(spdlog::level::off);
}

inline std::string_view Bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz_support
