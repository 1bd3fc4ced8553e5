#include "engine/resources/resources.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace engine {

namespace {

std::optional<std::filesystem::path>& RootOverride() {
    static std::optional<std::filesystem::path> root;
    return root;
}

bool IsReadableFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
    RootOverride() = std::move(root);
}

const std::filesystem::path& Resources::Root() {
    if (!RootOverride()) RootOverride() = DefaultRoot();
    return *RootOverride();
}

std::filesystem::path Resources::DefaultRoot() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || executable.empty()) return "resources";
    return executable.parent_path() / "resources";
}

std::optional<std::filesystem::path> Resources::Find(std::string_view path) {
    const std::filesystem::path base = Root() / std::filesystem::path(path);
    for (const char* extension : {".json", ".txt"}) {
        std::filesystem::path candidate = base;
        candidate += extension;
        if (IsReadableFile(candidate)) return candidate;
    }
    if (IsReadableFile(base)) return base;
    return std::nullopt;
}

std::string Resources::LoadText(std::string_view path) {
    const std::optional<std::filesystem::path> file = Find(path);
    if (!file) {
        throw std::runtime_error("resource \"" + std::string(path) + "\" not found under " + Root().string());
    }
    std::ifstream in(*file, std::ios::binary);
    std::string text;
    if (in.is_open()) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        throw std::runtime_error("resource \"" + std::string(path) + "\" could not be read from " + file->string());
    }
    return text;
}

nlohmann::json Resources::LoadJson(std::string_view path) {
    const std::string text = LoadText(path);
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        throw std::runtime_error("resource \"" + std::string(path) + "\" is not valid JSON: " + error.what());
    }
}

}  // namespace engine
