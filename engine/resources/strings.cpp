/*
 * Keeps one process-wide table of texts by key and answers lookups in the current language.
 * Content comes in through ParseTable or Define; both check that the languages agree on
 * placeholders and then have EntryOf store each text twice, as a format string and as it is shown.
 * Get returns the shown form, FormatArgs fills the format form, and both fall back to the key
 * itself. Table, language index, reported faults and revision share one State that is reached
 * without a lock, and the revision moves whenever a load, a changed definition or a language
 * switch may alter a text.
 */
#include "engine/resources/strings.h"

#include <fmt/args.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/platform/log.h"
#include "engine/platform/quote_for_message.h"
#include "engine/resources/resources.h"

namespace engine {

namespace {

// One row per language the game ships. A language with another digit separator is one more row
// (and a column in the table file).
struct LanguageRow {
    std::string_view code;
    std::string_view groupSeparator;
};
// The row order is the index used throughout: in Texts, in State::language and for the texts
// handed to Define.
constexpr std::array<LanguageRow, 2> LANGUAGES = {{
    {Strings::ENGLISH, ","},
    {Strings::JAPANESE, ","},
}};
constexpr size_t LANGUAGE_COUNT = LANGUAGES.size();
// Must stay the row of "en" in LANGUAGES; it is the starting language and the fallback for unknown
// codes.
constexpr size_t ENGLISH_INDEX = 0;

using Texts = std::array<std::string, LANGUAGE_COUNT>;

// Every text is a format string; Get shows one without placeholders as it reads, its "{{" and "}}"
// as single braces.
struct Entry {
    // Handed to fmt as it is, doubled braces included.
    Texts format;
    // What Get returns: unescaped if the text has no placeholders, else the same as `format`.
    Texts shown;
    // Lets Define notice that a new definition changes nothing.
    bool operator==(const Entry&) const = default;
};

struct State {
    // The transparent std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, Entry, std::less<>> table;
    std::set<std::string, std::less<>> reported;  // keys and texts logged once; Get shows the key from here
    size_t language = ENGLISH_INDEX;
    uint64_t revision = 0;
};

// Built on first use, so a call made during static initialisation already finds it.
State& S() {
    static State state;
    return state;
}

std::string Quoted(std::string_view text) {
    return QuoteForMessage(text);
}

// Codes match whole: SetLanguage("ja_JP") finds nothing here, as only SystemLanguage cuts a locale
// down to its language.
std::optional<size_t> IndexOfCode(std::string_view code) {
    for (size_t i = 0; i < LANGUAGE_COUNT; ++i) {
        if (LANGUAGES[i].code == code) return i;
    }
    return std::nullopt;
}

// The argument numbers a text's placeholders use, sorted, or an error. Automatic numbering ("{}")
// counts up from 0 as fmt does; mixing it with numbered fields is refused, as fmt refuses it.
std::vector<int> PlaceholdersOf(std::string_view text, std::string& error) {
    std::vector<int> ids;
    int automatic = 0;
    bool usedAutomatic = false;
    bool usedManual = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '}') {
            if (i + 1 < text.size() && text[i + 1] == '}') {
                ++i;
                continue;
            }
            error = "a lone '}' (write '}}' for the character)";
            return {};
        }
        if (c != '{') continue;
        if (i + 1 < text.size() && text[i + 1] == '{') {
            ++i;
            continue;
        }
        // The first '}' ends the field, so a nested field such as "{0:{1}}" ends at its inner
        // brace and the last one is then refused as a lone '}'.
        const size_t close = text.find('}', i + 1);
        if (close == std::string_view::npos) {
            error = "a '{' without its '}' (write '{{' for the character)";
            return {};
        }
        const std::string_view field = text.substr(i + 1, close - i - 1);
        // Without a ':' find gives npos and substr takes the whole field. "0:>4" has the id "0";
        // ":>4" has an empty id and is numbered automatically.
        const std::string_view id = field.substr(0, field.find(':'));
        if (id.empty()) {
            usedAutomatic = true;
            ids.push_back(automatic++);
        } else if (std::all_of(id.begin(), id.end(), [](char d) { return d >= '0' && d <= '9'; }) && id.size() <= 3) {
            usedManual = true;
            // At most three digits get here, which keeps stoi in range; "{1000}" ends in the error
            // below.
            ids.push_back(std::stoi(std::string(id)));
        } else {
            error = fmt::format("placeholder {} is neither {{}} nor numbered", Quoted(field));
            return {};
        }
        i = close;
    }
    if (usedAutomatic && usedManual) {
        error = "mixes {} with numbered placeholders";
        return {};
    }
    // Sorted and without repeats, so that word order and repetition do not count: "{1} {0} {1}"
    // and "{0} {1}" both give 0, 1.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// Throws unless every language's text has the same placeholders.
void CheckPlaceholders(std::string_view resource, std::string_view key, const Texts& texts) {
    std::vector<int> first;
    for (size_t i = 0; i < LANGUAGE_COUNT; ++i) {
        std::string error;
        std::vector<int> ids = PlaceholdersOf(texts[i], error);
        // An empty list means either a fault or a text without placeholders; only the error string
        // tells them apart.
        if (!error.empty()) {
            throw std::runtime_error(fmt::format("{}: key {}: {} text {}", resource, Quoted(key), LANGUAGES[i].code, error));
        }
        if (i == 0) {
            first = std::move(ids);
        } else if (ids != first) {
            throw std::runtime_error(fmt::format("{}: key {}: the placeholders of {} ({}) differ from those of {} ({})",
                                                 resource, Quoted(key), LANGUAGES[i].code, fmt::join(ids, ", "),
                                                 LANGUAGES[0].code, fmt::join(first, ", ")));
        }
    }
}

// Keeps one brace of each doubled pair: "{{a}}" becomes "{a}". EntryOf passes only texts without
// placeholders, whose braces therefore all come in pairs.
std::string Unescaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        if ((text[i] == '{' || text[i] == '}') && i + 1 < text.size() && text[i + 1] == text[i]) ++i;
    }
    return out;
}

Entry EntryOf(Texts texts) {
    Entry entry;
    for (size_t i = 0; i < LANGUAGE_COUNT; ++i) {
        std::string error;
        // Both callers have run CheckPlaceholders, so the error stays unread. A text such as "{0}
        // left" is kept raw, because Get has no arguments to fill it with.
        entry.shown[i] = PlaceholdersOf(texts[i], error).empty() ? Unescaped(texts[i]) : texts[i];
    }
    // Moved only after the loop, which still reads the texts.
    entry.format = std::move(texts);
    return entry;
}

// Builds a fresh table and throws at the first fault without touching the shared state, which is
// how a failed load leaves the table in use as it was.
std::map<std::string, Entry, std::less<>> ParseTable(std::string_view resource, std::string_view jsonText) {
    nlohmann::json document = Resources::ParseJson(resource, jsonText);
    if (!document.is_object() || !document.contains("strings") || !document["strings"].is_object()) {
        throw std::runtime_error(fmt::format("{}: expected an object with a \"strings\" object of keys", resource));
    }
    std::map<std::string, Entry, std::less<>> table;
    for (const auto& [key, entry] : document["strings"].items()) {
        // Always throws, so the code after a failed check may rely on it: `*index` below has a
        // value, and get<std::string> meets a string.
        const auto fail = [&](const std::string& what) {
            throw std::runtime_error(fmt::format("{}: key {}: {}", resource, Quoted(key), what));
        };
        if (key.empty()) fail("the key is empty");
        if (!entry.is_object()) fail(fmt::format("expected an object of texts by language, not {}", entry.type_name()));
        Texts texts;
        for (const auto& [code, text] : entry.items()) {
            const std::optional<size_t> index = IndexOfCode(code);
            if (!index) fail(fmt::format("unknown language {}", Quoted(code)));
            if (!text.is_string()) fail(fmt::format("{} must be text, not {}", code, text.type_name()));
            texts[*index] = text.get<std::string>();
        }
        for (size_t i = 0; i < LANGUAGE_COUNT; ++i) {
            // A language that was left out also has an empty text here, so presence is tested
            // first to name the right fault.
            if (!entry.contains(std::string(LANGUAGES[i].code))) fail(fmt::format("{} is missing", LANGUAGES[i].code));
            if (texts[i].empty()) fail(fmt::format("{} is empty", LANGUAGES[i].code));
        }
        CheckPlaceholders(resource, key, texts);
        table.emplace(key, EntryOf(std::move(texts)));
    }
    return table;
}

// True the first time `what` is reported.
bool FirstReport(std::string_view what) {
    // emplace reports false for an entry already in the set, so a fault met on every frame is
    // logged once until LoadJson clears the set.
    return S().reported.emplace(what).second;
}

}  // namespace

void Strings::Load() {
    LoadJson(RESOURCE, Resources::LoadText(RESOURCE));
}

void Strings::LoadJson(std::string_view resource, std::string_view jsonText) {
    // Parsed into a local first; a throw leaves before anything is replaced.
    auto table = ParseTable(resource, jsonText);
    S().table = std::move(table);
    // Faults of the old table may be logged afresh for the new one. This also ends the life of the
    // references Get returned for missing keys.
    S().reported.clear();
    ++S().revision;
}

void Strings::Define(std::string_view resource, std::string_view key, std::vector<std::string> texts) {
    if (texts.size() != LANGUAGE_COUNT) {
        throw std::runtime_error(fmt::format("{}: key {}: {} texts for {} languages", resource, Quoted(key),
                                             texts.size(), LANGUAGE_COUNT));
    }
    Texts row;
    // The count check above makes the texts fit the fixed-size row.
    std::move(texts.begin(), texts.end(), row.begin());
    CheckPlaceholders(resource, key, row);
    Entry entry = EntryOf(std::move(row));
    auto it = S().table.find(key);
    if (it == S().table.end()) {
        S().table.emplace(std::string(key), std::move(entry));
    } else if (it->second != entry) {
        it->second = std::move(entry);
    } else {
        // Same content as before: the revision stays, so holders of keys need not look their texts
        // up again.
        return;
    }
    ++S().revision;
}

// The result refers into the table or the report set. Copy it if it must outlast a LoadJson, a
// Define of the same key or, to stay current, a language switch.
const std::string& Strings::Get(std::string_view key) {
    State& s = S();
    if (const auto it = s.table.find(key); it != s.table.end()) return it->second.shown[s.language];
    if (FirstReport(key)) log::Error("strings: no text for key {}", Quoted(key));
    // The set owns a copy of the key, which gives the reference something to point at after the
    // caller's view is gone. FirstReport must run before this find, since it puts the key there.
    return *s.reported.find(key);
}

// Asks without the log entry that Get makes for a missing key.
bool Strings::Has(std::string_view key) {
    return S().table.contains(key);
}

std::string Strings::FormatArgs(std::string_view key, fmt::format_args args) {
    State& s = S();
    const auto it = s.table.find(key);
    // For a missing key Get logs the fault, and the key itself then serves as the format string.
    const std::string& text = it != s.table.end() ? it->second.format[s.language] : Get(key);
    try {
        return fmt::vformat(text, args);
    } catch (const fmt::format_error& error) {
        // Key and language index, joined by a control character, make an entry apart from the bare
        // key that Get records, so each language's text is reported on its own. Adding to a
        // std::set leaves `text` valid even where it refers into that set.
        if (FirstReport(fmt::format("{}\x1f{}", key, S().language))) {
            log::Error("strings: the text of key {} in {} does not take its arguments: {}", Quoted(key),
                       LANGUAGES[S().language].code, error.what());
        }
        return text;
    }
}

// The number of arguments is known only at run time, hence the dynamic store. Every argument is a
// string, so a numeric format such as "{0:d}" does not fit and the text is shown unfilled.
std::string Strings::FormatList(std::string_view key, const std::vector<std::string>& args) {
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    for (const std::string& arg : args) store.push_back(arg);
    return FormatArgs(key, store);
}

void Strings::SetLanguage(std::string_view code) {
    const std::string_view wanted = code.empty() ? SystemLanguage() : code;
    std::optional<size_t> index = IndexOfCode(wanted);
    // Only a code given by the caller can fail here, as SystemLanguage returns codes taken from
    // LANGUAGES.
    if (!index) {
        log::Warning("strings: no language {}; English is used", Quoted(wanted));
        index = ENGLISH_INDEX;
    }
    if (*index == S().language) return;
    S().language = *index;
    ++S().revision;
}

// The view points at static data and stays valid for the whole run.
std::string_view Strings::Language() {
    return LANGUAGES[S().language].code;
}

uint64_t Strings::Revision() {
    return S().revision;
}

std::vector<std::string_view> Strings::Languages() {
    std::vector<std::string_view> codes;
    for (const LanguageRow& row : LANGUAGES) codes.push_back(row.code);
    return codes;
}

std::string_view Strings::SystemLanguage(const EnvironmentLookup& lookup) {
    // "ja_JP.UTF-8", "ja-JP", "ja@x" and "ja" all name Japanese.
    const auto languageOf = [](std::string_view locale) {
        const std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
        return IndexOfCode(code);
    };
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = lookup(variable);
        // Unset and empty count alike: the next variable is asked.
        if (!value || !*value) continue;
        std::string_view list(value);
        // Only LANGUAGE holds a list. Any other variable decides at once, so LC_ALL=de_DE gives
        // English even when LANG is ja_JP.
        if (std::string_view(variable) != "LANGUAGE") {
            const std::optional<size_t> index = languageOf(list);
            return LANGUAGES[index.value_or(ENGLISH_INDEX)].code;
        }
        // "de:ja_JP:en" tries "de", which is unknown, then "ja_JP", which gives "ja"; "en" is not
        // reached.
        while (!list.empty()) {
            const size_t colon = list.find(':');
            if (const std::optional<size_t> index = languageOf(list.substr(0, colon))) return LANGUAGES[*index].code;
            list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        }
        // A LANGUAGE list without a known entry settles on English; LC_ALL and the rest are not
        // asked.
        return LANGUAGES[ENGLISH_INDEX].code;
    }
    return LANGUAGES[ENGLISH_INDEX].code;
}

std::string_view Strings::SystemLanguage() {
    return SystemLanguage([](const char* name) { return std::getenv(name); });
}

std::string Strings::GroupNumber(long long value) {
    const std::string_view separator = LANGUAGES[S().language].groupSeparator;
    // Through unsigned so that the most negative value has a magnitude.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    // Room for the digits, the separators and a sign: 12345 reserves 5 + 1 + 1.
    out.reserve(digits.size() + digits.size() / 3 * separator.size() + 1);
    if (value < 0) out.push_back('-');
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes where the digits still to come are a multiple of three: 1234567 gets
        // one at i = 1 (six left) and at i = 4 (three left). The i > 0 test keeps "123" from
        // starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.append(separator);
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace engine
