#pragma once
// The texts a player reads, by key, in the current language. The table is the text resource
// Strings/strings: {"strings": {"key": {"en": "...", "ja": "..."}}}. Every key carries every language
// of the language table, with the same placeholders, so a missing translation or a Format argument
// that one language forgets is a content fault found at start-up, not a blank on someone's phone.
// Placeholders are fmt's; a language that needs another word order numbers them ("{1}の{0}").
// Text components hold keys and read Revision() to know when to look their text up again.
#include <cstdint>
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Strings {
public:
    static constexpr std::string_view RESOURCE = "Strings/strings";
    static constexpr std::string_view ENGLISH = "en";
    static constexpr std::string_view JAPANESE = "ja";

    // Reads the table from Strings/strings under the resource root and makes it current.
    // @warning throws std::runtime_error naming the resource and the key when the file is missing, is
    // not valid JSON, a key lacks a language or its languages' placeholders differ; the table in use
    // is kept then.
    static void Load();
    // The same over JSON text given directly; `resource` names it in messages.
    static void LoadJson(std::string_view resource, std::string_view jsonText);
    // Adds or replaces one key from other content (stage cards, pizza names), one text per language in
    // the order of Languages(). @warning throws std::runtime_error naming `resource` and the key when
    // the count of texts is not the count of languages or the placeholders differ.
    static void Define(std::string_view resource, std::string_view key, std::vector<std::string> texts);

    // The text of `key` in the current language. A key the table does not have is a content or
    // programming fault: it is logged once and the key itself is shown.
    static const std::string& Get(std::string_view key);
    // Get(key) with fmt placeholders filled. A text that does not fit the arguments is logged once and
    // shown unfilled.
    template <class... Args>
    static std::string Format(std::string_view key, const Args&... args) {
        return FormatArgs(key, fmt::make_format_args(args...));
    }
    // Format with arguments already turned into text, for components that keep them.
    static std::string FormatList(std::string_view key, const std::vector<std::string>& args);
    static bool Has(std::string_view key);

    // "en", "ja", or "" to follow the system locale (SystemLanguage()). An unknown code is logged and
    // taken as English. Revision() grows at every call that changes the language.
    static void SetLanguage(std::string_view code);
    static std::string_view Language();
    static uint64_t Revision();
    // The codes of the language table, in the order of Define's texts.
    static std::vector<std::string_view> Languages();

    // The language of the user's locale: the first of LANGUAGE (a colon list; its first entry the
    // game has), LC_ALL, LC_MESSAGES and LANG that is set and not empty decides; "ja…" is Japanese,
    // anything else (C, POSIX, a language the game does not have) English.
    using EnvironmentLookup = std::function<const char*(const char*)>;
    static std::string_view SystemLanguage(const EnvironmentLookup& lookup);
    static std::string_view SystemLanguage();

    // `value` with its digits grouped as the current language writes numbers: 12345 -> "12,345".
    static std::string GroupNumber(long long value);

private:
    static std::string FormatArgs(std::string_view key, fmt::format_args args);
};

}  // namespace engine
