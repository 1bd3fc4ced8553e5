/*
 * Pins down a bounded JSON parse against the nlohmann parser: equal results within the bound,
 * arrays cut to their first elements beyond it, an exception for malformed text.
 */
#include "store/save_document.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace {

using Json = nlohmann::json;
using Store::SaveDocument::Parse;

TEST(SaveDocumentParse, WithinTheBoundReadsAsTheLibraryParserDoes) {
    // The longest array holds exactly 3 elements, so the bound is inclusive; nesting reaches four
    // levels, so it does not limit depth.
    for (const char* text : {R"({"a":[1,2,{"b":[true,null,"x\u00e9"]}],"c":{"d":1.5,"e":-3,"f":18446744073709551615}})",
                             "[]", "{}", "7", R"("text")", R"({"a":1,"a":2})", R"([[[]],{"k":{}}])"}) {
        EXPECT_EQ(Parse(text, 3), Json::parse(text)) << text;
    }
}

TEST(SaveDocumentParse, DropsArrayElementsPastTheBoundWithAllInsideThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"[1,2,3,4]", "[1,2]"},
        {"[[1,2,3],[4,5,6],[7,[8,9]],{\"x\":1}]", "[[1,2],[4,5]]"},
        {R"({"a":[1,2,3],"b":{"c":[4,5,6]}})", R"({"a":[1,2],"b":{"c":[4,5]}})"},
        // A key inside a dropped element must not become the key of what follows.
        {R"({"a":[1,2,{"k":3,"l":[4]}],"b":4})", R"({"a":[1,2],"b":4})"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Parse(text, 2), Json::parse(expected)) << text;
}

TEST(SaveDocumentParse, RejectsWhatIsNotJson) {
    for (const char* text : {"", "{", "[1,]", "{} x", R"({"a":})", "nul"}) {
        // nlohmann's own parse_error does not derive from std::runtime_error, so one escaping
        // Parse would fail this check.
        EXPECT_THROW(Parse(text, 10), std::runtime_error) << text;
    }
}

}  // namespace
