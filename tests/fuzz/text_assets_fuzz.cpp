// The other text resources the game reads at start: the first byte picks the stage cards, the pizza
// names, the publisher settings or the strings table, the rest is the file. The stage texts either load or fail with an
// error naming the resource; the publisher settings never fail (a bad field keeps its default), and
// what they give must be usable as it is (an ad interval above 0, a log level in its range).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/resources/resources.h"
#include "engine/resources/strings.h"
#include "fuzz_support.h"
#include "publishing/publishing_settings.h"
#include "scene/stage_title_texts.h"

namespace {

using fuzz_support::Require;
using Vandrel::VandrelPublishing::Settings::VandrelPublishingSettings;

bool Names(std::string_view message, std::string_view resource) {
    return message.find(resource) != std::string_view::npos;
}

void StageTexts(bool cards, std::string_view text) {
    scene::StageTitleTexts texts;
    const std::string_view resource =
        cards ? scene::StageTitleTexts::STAGE_CARDS_RESOURCE : scene::StageTitleTexts::PIZZA_NAMES_RESOURCE;
    try {
        if (cards) {
            texts.LoadStageCards(text);
        } else {
            texts.LoadPizzaNames(text);
        }
    } catch (const std::exception& e) {
        if (!Names(e.what(), resource)) std::fprintf(stderr, "fuzz: the error: %s\n", e.what());
        Require(Names(e.what(), resource), "a load error names the resource");
        return;
    }
    for (int i = -1; i < 12; ++i) {
        Require(!texts.CardOfStage(i).name.empty(), "every stage has a title");
        Require(!texts.PizzaName(i).empty(), "every pizza kind has a name");
    }
}

void PublisherSettings(std::string_view text) {
    nlohmann::json document;
    try {
        document = engine::Resources::ParseJson(VandrelPublishingSettings::RESOURCE_PATH, text);
    } catch (const std::exception& e) {
        Require(Names(e.what(), VandrelPublishingSettings::RESOURCE_PATH), "a parse error names the resource");
        return;
    }
    const VandrelPublishingSettings settings = VandrelPublishingSettings::FromJson(document);
    Require(settings.adProvider == "none" || settings.adProvider == "house", "the provider is a known one");
    Require(settings.adjustLogLevel >= 1 && settings.adjustLogLevel <= 7, "the log level is in its range");
    Require(std::isfinite(settings.adTimer.interval) && settings.adTimer.interval > 0.0f, "the ad interval is a time");
    Require(std::isfinite(settings.house.loadSeconds) && settings.house.loadSeconds >= 0.0f,
            "the house ads' load time is a time");
    Require(settings.house.failFirstLoads >= 0, "the failed loads are a count");
}

// The strings table either loads or fails naming its resource, and keeps the last good table then;
// any key gives a text in either language.
void StringsTable(std::string_view text) {
    try {
        engine::Strings::LoadJson(engine::Strings::RESOURCE, text);
    } catch (const std::exception& e) {
        if (!Names(e.what(), engine::Strings::RESOURCE)) std::fprintf(stderr, "fuzz: the error: %s\n", e.what());
        Require(Names(e.what(), engine::Strings::RESOURCE), "a load error names the resource");
    }
    for (std::string_view language : {engine::Strings::ENGLISH, engine::Strings::JAPANESE}) {
        engine::Strings::SetLanguage(language);
        for (std::string_view key : {"", "hud.level", "a"}) (void)engine::Strings::Get(key);
    }
    // Back to the shipped table, so the next input starts from the shipped content.
    engine::Strings::Load();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    engine::Resources::SetRoot(std::filesystem::path(CRUSTLINE_SOURCE_DIR) / "resources");
    engine::Strings::Load();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text = fuzz_support::Bytes(data + 1, size - 1);
    switch (data[0] % 4) {
        case 0: StageTexts(true, text); break;
        case 1: StageTexts(false, text); break;
        case 2: PublisherSettings(text); break;
        default: StringsTable(text); break;
    }
    return 0;
}
