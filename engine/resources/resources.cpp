/*
 * Turns a resource path into a file under one process-wide root, then into text or parsed JSON.
 * LoadJson runs through LoadText, Find and Root, and hands the text to ParseJson, which also
 * serves text from elsewhere. Failures to find, read or parse leave as std::runtime_error, with
 * paths and excerpts of the input quoted on the way.
 */
#include "engine/resources/resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "engine/platform/json_depth.h"
#include "engine/platform/quote_for_message.h"

namespace engine {

namespace {

// A local static exists from its first use, so the root can be set or read during another file's
// static initialisation.
std::optional<std::filesystem::path>& RootOverride() {
    static std::optional<std::filesystem::path> root;
    return root;
}

std::string QuotedPath(std::string_view path) {
    return QuoteForMessage(path, QUOTE_MAX_PATH_CHARACTERS);
}

// "[json.exception.parse_error.101] parse error at ..." becomes "parse error at ...". The result
// points into the exception's own message, so callers copy it before the exception ends.
std::string_view WithoutExceptionId(std::string_view what) {
    if (const size_t idEnd = what.find("] "); what.starts_with("[json.exception.") && idEnd != what.npos) {
        what.remove_prefix(idEnd + 2);
    }
    return what;
}

// The parser's own words for the fault, without the token it quotes raw ("last read: '...'"), which
// can be any length and hold any byte of the input.
std::string ParseFaultOf(const nlohmann::json::parse_error& error) {
    std::string_view what = WithoutExceptionId(error.what());
    if (const size_t token = what.find("; last read:"); token != what.npos) what = what.substr(0, token);
    return std::string(what);
}

// A number too large for a double ("number overflow parsing '1e400'") is refused by the parser with
// the number's whole text, which can be any length.
std::string OtherFaultOf(const nlohmann::json::exception& error) {
    const std::string_view what = WithoutExceptionId(error.what());
    const size_t token = what.find(" '");
    if (token == what.npos || !what.ends_with('\'')) return QuoteForMessage(what, QUOTE_MAX_PATH_CHARACTERS);
    // For "number overflow parsing '1e400'" the token starts at 23 and the size is 31, so 5
    // characters from 25 are quoted: 1e400. The search takes the first quote, so later ones stay
    // inside the quoted part.
    return std::string(what.substr(0, token)) + " " + QuoteForMessage(what.substr(token + 2, what.size() - token - 3));
}

// A little of the text before the fault and what follows it, cut and escaped.
std::string TextNear(std::string_view text, size_t byte) {
    constexpr size_t BEFORE = 16;
    size_t start = std::min(byte, text.size());
    // Tested before subtracting because size_t would wrap: byte 40 starts at 24, byte 10 at 0. A
    // fault reported past the end was already pulled back to the text's size.
    start = start > BEFORE ? start - BEFORE : 0;
    // Start on a character, not inside a UTF-8 sequence.
    while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) ++start;
    return QuoteForMessage(text.substr(start));
}

bool IsReadableFile(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload answers false for a missing path instead of throwing. Only the file
    // type is tested, so opening can still fail, which LoadText checks for itself.
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
    RootOverride() = std::move(root);
}

const std::filesystem::path& Resources::Root() {
    // The default is worked out once and kept until SetRoot replaces it. Callers get a reference
    // to the stored path, so one they hold on to follows a later SetRoot.
    if (!RootOverride()) RootOverride() = DefaultRoot();
    return *RootOverride();
}

std::filesystem::path Resources::DefaultRoot() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // The link exists on Linux; without it the root is relative to the working directory.
    if (error || executable.empty()) return "resources";
    return executable.parent_path() / "resources";
}

std::optional<std::filesystem::path> Resources::Find(std::string_view path) {
    const std::filesystem::path base = Root() / std::filesystem::path(path);
    for (const char* extension : {".json", ".txt"}) {
        std::filesystem::path candidate = base;
        // Appends rather than replacing an extension, so "stages.v2" tries "stages.v2.json", not
        // "stages.json".
        candidate += extension;
        if (IsReadableFile(candidate)) return candidate;
    }
    if (IsReadableFile(base)) return base;
    return std::nullopt;
}

std::string Resources::LoadText(std::string_view path) {
    const std::optional<std::filesystem::path> file = Find(path);
    if (!file) {
        throw std::runtime_error("resource " + QuotedPath(path) + " not found under " + QuotedPath(Root().string()));
    }
    std::ifstream in(*file, std::ios::binary);
    std::string text;
    if (in.is_open()) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The file can disappear or refuse access after Find saw it. An empty file is no error here
    // and gives an empty string, which ParseJson then rejects.
    if (!in.is_open() || in.bad()) {
        throw std::runtime_error("resource " + QuotedPath(path) + " could not be read from " +
                                 QuotedPath(file->string()));
    }
    return text;
}

nlohmann::json Resources::LoadJson(std::string_view path) {
    return ParseJson(path, LoadText(path));
}

nlohmann::json Resources::ParseJson(std::string_view path, std::string_view text) {
    try {
        // The callback stops input nested too deeply by throwing JsonTooDeep, which gets its own
        // message because such text may be well-formed JSON.
        return nlohmann::json::parse(text, ThrowPastMaxDepth());
    } catch (const JsonTooDeep& error) {
        throw std::runtime_error("resource " + QuotedPath(path) + " is not valid content: " + error.what());
    } catch (const nlohmann::json::parse_error& error) {
        // parse_error derives from the exception type caught below, so its handler has to come
        // first; only it carries the byte position that TextNear needs.
        throw std::runtime_error("resource " + QuotedPath(path) + " is not valid JSON: " + ParseFaultOf(error) +
                                 ", near " + TextNear(text, error.byte));
    } catch (const nlohmann::json::exception& error) {
        throw std::runtime_error("resource " + QuotedPath(path) + " is not valid JSON: " + OtherFaultOf(error));
    }
}

}  // namespace engine
