#pragma once
// Text resources and settings assets by path ("TextAssets/Master/stages"). The game ships its
// content in a resources/ folder next to the executable; tests and tools point the root elsewhere.
// Paths and text in error messages are quoted for printing (engine::QuoteForMessage): the root comes
// from the command line and the text from files anyone can edit.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    // Every later lookup resolves against `root`.
    static void SetRoot(std::filesystem::path root);
    // The root in use: the one set, else DefaultRoot().
    static const std::filesystem::path& Root();
    // <directory of the running executable>/resources; "resources" when the executable cannot be found.
    static std::filesystem::path DefaultRoot();

    // The file that `path` names: <root>/<path>.json, else <root>/<path>.txt, else <root>/<path>.
    static std::optional<std::filesystem::path> Find(std::string_view path);
    // @warning throws std::runtime_error naming `path` (and the root) when no file is found or it cannot be read.
    static std::string LoadText(std::string_view path);
    // LoadText, parsed. @warning throws std::runtime_error naming `path` when the text is not valid JSON.
    static nlohmann::json LoadJson(std::string_view path);
    // `text` parsed as JSON. @warning throws std::runtime_error naming `path`, the place of the fault
    // and the text there (quoted for printing) when it is not valid JSON.
    static nlohmann::json ParseJson(std::string_view path, std::string_view text);
};

}  // namespace engine
