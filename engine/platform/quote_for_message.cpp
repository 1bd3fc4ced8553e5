/*
 * Turns text into one quoted, escaped piece for a message. The loop decodes a sequence at a time:
 * bytes that do not decode and control characters become escapes, quotes and backslashes gain a
 * backslash, and the rest is copied as it stands.
 */
#include "engine/platform/quote_for_message.h"

#include <fmt/format.h>

#include <cstdint>

#include "engine/platform/utf8.h"

namespace engine {

namespace {

// Characters a terminal acts on rather than shows: C0, DEL, C1 (0x9b alone starts an escape
// sequence on some terminals), and the bidirectional embeddings, overrides and isolates that
// reorder what a reader sees.
bool IsControl(uint32_t codePoint) {
    // The last three are the invisible direction marks, which also affect how neighbouring text is
    // ordered.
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
    // Five covers two quotes and three dots. This is only a starting size; escapes can outgrow it.
    out.reserve(text.size() < maxCharacters ? text.size() + 2 : maxCharacters + 5);
    out += '"';
    size_t characters = 0;
    size_t i = 0;
    while (i < text.size()) {
        // Checked only while text remains, so text of exactly maxCharacters gets no dots; with a
        // limit of 3, abcd gives "abc"...
        if (characters == maxCharacters) {
            out += "\"...";
            return out;
        }
        uint32_t codePoint = 0;
        const size_t length = DecodeUtf8(text.substr(i), codePoint);
        if (length == 0) {
            // The cast stops a negative char from widening into a huge value. Only one byte is
            // skipped, so decoding resumes at the very next one.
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
