// The members of the data folder's JSON files, read as text: what the JSON library would read,
// written back as it would write them, in time linear in the file's size.
#include "engine/prefs/json_members.h"

#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "engine/platform/json_depth.h"
#include "engine/platform/json_float.h"

namespace {

using engine::AppendJsonFloat;
using engine::AppendJsonString;
using engine::ReadJsonMembers;
using Json = nlohmann::json;

// A repeated key yields one member, at the place of its first appearance and with its last value:
// "dup" is listed once and must equal {"x": "y"}, as in the library's object.
TEST(JsonMembers, EachMemberIsItsValueAsCompactTextInFileOrder) {
    const std::string text =
        R"({ "z" : [1, 2.5, {"b": null, "a": [true, false]}], "s": "t\u00e9\n", "n": -3, "big": 1e39,)"
        R"( "o": {}, "e": [], "dup": 1, "dup": {"x": "y"} })";
    const engine::JsonMembers read = ReadJsonMembers(text);
    ASSERT_TRUE(read.Readable()) << read.fault;
    const Json library = Json::parse(text);
    std::vector<std::string> keys;
    for (const auto& member : read.members) {
        keys.push_back(member.key);
        EXPECT_EQ(Json::parse(member.text), library[member.key]) << member.key;
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "s", "n", "big", "o", "e", "dup"}));
    // The library's default object sorts its keys, so the parsed comparison above cannot see that
    // "b" stays before "a"; only the raw text shows it.
    EXPECT_EQ(read.members[0].text, R"([1,2.5,{"b":null,"a":[true,false]}])") << "inner order is kept";
    EXPECT_FALSE(read.members[0].scalar);
    ASSERT_TRUE(read.members[1].scalar);
    // scalar holds the string decoded: the JSON escapes in the input have become the UTF-8
    // character and a real newline.
    EXPECT_EQ(*read.members[1].scalar, "t\u00e9\n");
}

TEST(JsonMembers, WhatIsNotAnObjectWithinTheDepthIsUnreadable) {
    // The outer object is a level too, so this text is MAX_JSON_DEPTH + 1 levels deep.
    const std::string deep = "{\"a\":" + std::string(engine::MAX_JSON_DEPTH, '[') +
                             std::string(engine::MAX_JSON_DEPTH, ']') + "}";
    for (const std::string& text : {std::string(), std::string("[]"), std::string("7"), std::string("\"s\""),
                                    std::string("{\"a\":"), std::string("{} x"), deep}) {
        EXPECT_FALSE(ReadJsonMembers(text).Readable()) << text.substr(0, 40);
    }
    const std::string deepest = "{\"a\":" + std::string(engine::MAX_JSON_DEPTH - 2, '[') +
                                std::string(engine::MAX_JSON_DEPTH - 2, ']') + "}";
    EXPECT_TRUE(ReadJsonMembers(deepest).Readable());
}

// The float's text is the library's text for the double the float becomes, so a file reads the
// same whichever wrote it.
TEST(JsonText, FloatsAreWrittenAsTheLibraryWritesThem) {
    std::mt19937 random(7);
    std::vector<float> values = {0.0f, -0.0f, 0.1f, 1.0f, 3.0f, 100000000.0f, 1e15f, 1e16f, 1e-4f, 1e-5f,
                                 123.456f, -2.5e-7f, 3.4028235e38f, 1.17549435e-38f, 1e-45f};
    for (int i = 0; i < 20000; ++i) {
        const uint32_t bits = random();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        // Infinities and NaN are left out because they have no JSON number to read back.
        if (std::isfinite(value)) values.push_back(value);
    }
    for (float value : values) {
        std::string text;
        AppendJsonFloat(text, value);
        EXPECT_EQ(text, Json(engine::ShortestJsonNumber(value)).dump()) << value;
        // Here -0.0f would equal 0.0f; the text comparison above is what checks the sign.
        EXPECT_EQ(Json::parse(text).get<float>(), value) << text;
    }
    std::string text;
    AppendJsonFloat(text, std::numeric_limits<float>::infinity());
    EXPECT_EQ(text, "null");
}

TEST(JsonText, StringsAreEscapedAndBadBytesReplaced) {
    // The nul is added as a char because a string built from a literal ends at its first nul.
    const std::string valid = std::string("quote \" backslash \\ tab \t nul ") + '\0' + " esc \x1b ピザ \u00e9";
    std::string text;
    AppendJsonString(text, valid);
    EXPECT_EQ(Json::parse(text), valid);
    EXPECT_EQ(text, Json(valid).dump());

    // AppendJsonString adds to what is there, so the earlier text must go first.
    text.clear();
    // The literal is split because "\xffb" would be read as one longer hex escape. \xff never
    // occurs in UTF-8, and \xc3 opens a two-byte character that the string ends without finishing;
    // each becomes one U+FFFD, the bytes EF BF BD.
    AppendJsonString(text, "a\xff" "b\xc3");
    EXPECT_EQ(Json::parse(text), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

}  // namespace
