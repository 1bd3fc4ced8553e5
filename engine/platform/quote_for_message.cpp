#include "engine/platform/quote_for_message.h"

#include <fmt/format.h>

#include <cstdint>

namespace engine {

namespace {

// Length of the valid UTF-8 sequence at the start of `text` and its code point, or 0 when the first
// byte does not start one (overlong forms, surrogates and values past U+10FFFF are not valid).
size_t DecodeUtf8(std::string_view text, uint32_t& codePoint) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(0);
    size_t length = 0;
    uint32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

// Characters a terminal acts on rather than shows: C0, DEL, C1 (0x9b alone starts an escape
// sequence on some terminals), and the bidirectional embeddings, overrides and isolates that
// reorder what a reader sees.
bool IsControl(uint32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F) ||
           (codePoint >= 0x202A && codePoint <= 0x202E) || (codePoint >= 0x2066 && codePoint <= 0x2069) ||
           codePoint == 0x200E || codePoint == 0x200F || codePoint == 0x061C;
}

void AppendEscaped(std::string& out, uint32_t codePoint) {
    switch (codePoint) {
        case '\n':
            out += "\\n";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\0':
            out += "\\0";
            return;
        default:
            break;
    }
    if (codePoint < 0x80) {
        out += fmt::format("\\x{:02x}", codePoint);
    } else {
        out += fmt::format("\\u{{{:x}}}", codePoint);
    }
}

}  // namespace

std::string QuoteForMessage(std::string_view text, size_t maxCharacters) {
    std::string out;
    out.reserve(text.size() < maxCharacters ? text.size() + 2 : maxCharacters + 5);
    out += '"';
    size_t characters = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (characters == maxCharacters) {
            out += "\"...";
            return out;
        }
        uint32_t codePoint = 0;
        const size_t length = DecodeUtf8(text.substr(i), codePoint);
        if (length == 0) {
            out += fmt::format("\\x{:02x}", static_cast<uint8_t>(text[i]));
            i += 1;
        } else {
            if (IsControl(codePoint)) {
                AppendEscaped(out, codePoint);
            } else if (codePoint == '"' || codePoint == '\\') {
                out += '\\';
                out += static_cast<char>(codePoint);
            } else {
                out.append(text.substr(i, length));
            }
            i += length;
        }
        ++characters;
    }
    out += '"';
    return out;
}

}  // namespace engine
