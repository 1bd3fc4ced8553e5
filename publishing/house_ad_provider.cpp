/*
 * Plays the ad service with panels built once in Attach and then only switched on and off. Loads,
 * shows, closes and presses post their notifications to the deferred calls, and Tick delivers
 * these before it advances the panel on show. A full-screen ad goes from Load, which records its
 * id, through a show call that uses the id up, to CloseFullScreen, which restores the game and
 * reports the end. One `_showing` state covers both full-screen kinds, so they can't overlap.
 * Attach has to come before any show, since without panels a full-screen request is answered with
 * displayFailed.
 */
#include "publishing/house_ad_provider.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Vandrel::VandrelPublishing {

namespace {

constexpr engine::Color BACKDROP{0.10f, 0.08f, 0.07f, 0.96f};
constexpr engine::Color CARD{0.98f, 0.93f, 0.84f, 1.0f};
constexpr engine::Color TOMATO{0.85f, 0.25f, 0.18f, 1.0f};
constexpr engine::Color BASIL{0.22f, 0.55f, 0.28f, 1.0f};
constexpr engine::Color INK{0.20f, 0.14f, 0.10f, 1.0f};

engine::GameObject& Element(engine::Scene& scene, const char* name, engine::Transform& parent, engine::Vector2 anchor,
                            engine::Vector2 size, engine::Vector2 offset = {}) {
    engine::GameObject& go = scene.CreateGameObject(name, &parent);
    go.AddComponent<engine::RectTransform>().Place(anchor, size, offset);
    return go;
}

// A label showing the strings-table key `key` (none: empty).
engine::Text& Label(engine::GameObject& go, const char* key, float size, engine::Color color) {
    auto& label = go.AddComponent<engine::Text>();
    label.SetKey(key);
    label.fontSize = size;
    label.color = color;
    label.bold = true;
    return label;
}

engine::Image& Fill(engine::GameObject& go, engine::Color color, float corner = 0.0f) {
    auto& image = go.AddComponent<engine::Image>();
    image.color = color;
    image.cornerRadius = corner;
    return image;
}

// A pill button with a label; returns the label.
engine::Text& PillButton(engine::Scene& scene, const char* name, engine::Transform& parent, engine::Vector2 anchor,
                         engine::Vector2 size, engine::Vector2 offset, const char* textKey, engine::Color color,
                         std::function<void()> onClick) {
    engine::GameObject& go = Element(scene, name, parent, anchor, size, offset);
    // Half the height as corner radius makes the ends round: a button 130 high gets a radius of
    // 65.
    Fill(go, color, size.y * 0.5f);
    go.AddComponent<engine::Button>().AddListener(std::move(onClick));
    engine::GameObject& label = scene.CreateGameObject("Label", &go.transform());
    label.AddComponent<engine::RectTransform>().Stretch();
    Label(label, textKey, 52.0f, engine::Color::White());
    return *label.GetComponent<engine::Text>();
}

}  // namespace

void HouseAdProvider::Attach(engine::GameObject& host) {
    // Set before BuildUi, which dereferences it; OpenFullScreen and CloseFullScreen also use it to
    // stop and restore time.
    _scene = &host.scene();
    BuildUi(host);
}

void HouseAdProvider::BuildUi(engine::GameObject& host) {
    engine::Scene& scene = *_scene;
    engine::GameObject& root = scene.CreateGameObject("House Ads", &host.transform());
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortOrder = SORT_ORDER;
    _canvas = canvas;
    constexpr engine::Vector2 CENTRE{0.5f, 0.5f};

    // Clicks are delivered through the deferred calls like every other notification.
    const auto click = [this](AdUnitNotification& notification) {
        // The id is copied when the press happens, not when the call is delivered, so an ad that
        // closes or is replaced in between doesn't change what is reported. The notification is
        // held by reference, which works because it is a member of this provider.
        return [this, &notification] { _calls.Post(0.0f, [&notification, id = _showingId] { notification.Raise(id); }); };
    };

    engine::GameObject& interstitial = scene.CreateGameObject("House Interstitial", &root.transform());
    interstitial.AddComponent<engine::RectTransform>().Stretch();
    Fill(interstitial, BACKDROP);
    engine::GameObject& card = Element(scene, "Card", interstitial.transform(), CENTRE, {860, 1100}, {0, 60});
    Fill(card, CARD, 56.0f);
    Label(Element(scene, "Badge", card.transform(), {0.5f, 1.0f}, {760, 90}, {0, -90}), "houseAd.badge", 44.0f, TOMATO);
    Label(Element(scene, "Title", card.transform(), CENTRE, {760, 300}, {0, 200}), "houseAd.title", 96.0f,
          INK);
    Label(Element(scene, "Body", card.transform(), CENTRE, {760, 240}, {0, -60}),
          "houseAd.body", 46.0f, INK);
    // The local panel hides the member of the same name, so the notification has to be reached
    // through `this->`.
    PillButton(scene, "Learn More", card.transform(), {0.5f, 0.0f}, {560, 130}, {0, 140}, "houseAd.learnMore", BASIL,
               click(this->interstitial.clicked));
    engine::GameObject& closeButton = Element(scene, "Close", interstitial.transform(), {1.0f, 1.0f}, {140, 140},
                                              {-110, -110});
    // Half of the 140 side, which makes the button a circle.
    Fill(closeButton, TOMATO, 70.0f);
    closeButton.AddComponent<engine::Button>().AddListener([this] { CloseFullScreen(); });
    engine::GameObject& x = scene.CreateGameObject("Label", &closeButton.transform());
    x.AddComponent<engine::RectTransform>().Stretch();
    // A mark, not a word: the same in every language.
    Label(x, "", 70.0f, engine::Color::White()).SetText("X");
    // Kept for the show and close calls; the panel is switched off only once its children are in
    // place.
    _interstitialPanel = interstitial;
    _interstitialClose = closeButton;
    interstitial.SetActive(false);

    engine::GameObject& rewarded = scene.CreateGameObject("House Rewarded", &root.transform());
    rewarded.AddComponent<engine::RectTransform>().Stretch();
    Fill(rewarded, BACKDROP);
    engine::GameObject& rewardCard = Element(scene, "Card", rewarded.transform(), CENTRE, {860, 900}, {0, 60});
    Fill(rewardCard, CARD, 56.0f);
    Label(Element(scene, "Badge", rewardCard.transform(), {0.5f, 1.0f}, {760, 90}, {0, -90}), "houseAd.rewardedBadge",
          44.0f, TOMATO);
    // Starts empty: UpdatePanels writes the text as soon as the ad opens.
    _rewardedCountdown = Label(Element(scene, "Countdown", rewardCard.transform(), CENTRE, {760, 300}, {0, 40}), "",
                               80.0f, INK);
    // One button serves as both skip and close. Only its label changes; CloseFullScreen decides
    // from the time shown whether the reward is due.
    _rewardedCloseLabel = PillButton(scene, "Close", rewardCard.transform(), {0.5f, 0.0f}, {560, 130}, {0, 140},
                                     "houseAd.skip", TOMATO, [this] { CloseFullScreen(); });
    _rewardedPanel = rewarded;
    rewarded.SetActive(false);

    engine::GameObject& strip = scene.CreateGameObject("House Banner", &root.transform());
    auto& stripRect = strip.AddComponent<engine::RectTransform>();
    // The anchors run along the bottom edge from corner to corner, so the width follows the parent
    // and only the height is fixed.
    stripRect.anchorMin = {0.0f, 0.0f};
    stripRect.anchorMax = {1.0f, 0.0f};
    stripRect.pivot = {0.5f, 0.0f};
    stripRect.sizeDelta = {0.0f, BANNER_HEIGHT};
    Fill(strip, CARD);
    strip.AddComponent<engine::Button>().AddListener(
        [this] { _calls.Post(0.0f, [this] { banner.clicked.Raise(_bannerId); }); });
    engine::GameObject& stripText = scene.CreateGameObject("Label", &strip.transform());
    stripText.AddComponent<engine::RectTransform>().Stretch();
    Label(stripText, "houseAd.banner", 48.0f, TOMATO);
    _bannerStrip = strip;
    strip.SetActive(false);
}

void HouseAdProvider::Tick(int64_t frame, float unscaledDt) {
    _calls.Tick(frame, unscaledDt);
    UpdatePanels(unscaledDt);
}

// Takes real time, because the game's time scale is 0 while an ad is up. OpenFullScreen also calls
// it with 0 to set the panel's first state.
void HouseAdProvider::UpdatePanels(float unscaledDt) {
    if (_showing == Showing::Nothing) return;
    _shownSeconds += unscaledDt;
    if (_showing == Showing::Interstitial) {
        if (_interstitialClose) _interstitialClose->SetActive(_shownSeconds >= INTERSTITIAL_CLOSE_AFTER);
    } else if (_rewardedCountdown && _rewardedCloseLabel) {
        const bool done = _shownSeconds >= REWARDED_SECONDS;
        // Rounded up, so the display starts at 5 and reaches 0 only when the reward is earned:
        // after 3.2 s, 1.8 s are left and 2 is shown.
        const int remaining = done ? 0 : static_cast<int>(std::ceil(REWARDED_SECONDS - _shownSeconds));
        // Set when the second changes, not every frame: a key with arguments is stored anew.
        if (remaining != _countdownShown) {
            _countdownShown = remaining;
            if (done) {
                _rewardedCountdown->SetKey("houseAd.rewardEarned");
            } else {
                _rewardedCountdown->SetKey("houseAd.rewardIn", {std::to_string(remaining)});
            }
            _rewardedCloseLabel->SetKey(done ? "houseAd.close" : "houseAd.skip");
        }
    }
}

// Key and verbosity are ignored. The default configuration says that no consent dialog applies.
void HouseAdProvider::InitializeSdk(const std::string&, bool) {
    _calls.Post(0.0f, [this] { sdkInitialized.Raise(SdkConfiguration{}); });
}

// Nothing is drawn; the dismissal is simply reported on a later frame, so a caller waiting for it
// goes on.
void HouseAdProvider::ShowConsentDialog() {
    _calls.Post(0.0f, [this] { consentDialogDismissed.Raise(); });
}

// Shared by the three ad kinds. The notifications and `loadedId` are kept until the answer is
// delivered, so they must refer to members of this provider, not to locals of the caller.
void HouseAdProvider::Load(AdUnitNotification& loaded, AdUnitNotification& failed, std::string adUnitId,
                           std::string* loadedId) {
    // Decided when the load starts, with one counter for all kinds: if failFirstLoads is 2, the
    // first two loads fail and the third succeeds, whichever kinds they are.
    const bool fails = _loadsStarted < _settings.failFirstLoads;
    ++_loadsStarted;
    _calls.Post(_settings.loadSeconds, [this, fails, &loaded, &failed, adUnitId, loadedId] {
        if (fails) {
            failed.Raise(adUnitId);
            return;
        }
        // Recorded before `loaded` is raised, so a handler can ask for readiness or show the ad
        // straight away.
        if (loadedId) *loadedId = adUnitId;
        if (!loadedId) _bannerLoaded = true;
        loaded.Raise(adUnitId);
    });
}

void HouseAdProvider::LoadInterstitial(const std::string& adUnitId) {
    Load(interstitial.loaded, interstitial.loadFailed, adUnitId, &_loadedInterstitial);
}

bool HouseAdProvider::IsInterstitialReady(const std::string& adUnitId) const {
    // An empty stored id means nothing is loaded, so without the first test an empty request would
    // count as ready.
    return !adUnitId.empty() && _loadedInterstitial == adUnitId;
}

// Refused when this id isn't loaded, another full-screen ad is up or the panel is gone. The
// refusal leaves a loaded ad in place, so it can still be shown later.
void HouseAdProvider::ShowInterstitial(const std::string& adUnitId) {
    if (!IsInterstitialReady(adUnitId) || IsShowingFullScreen() || !_interstitialPanel) {
        _calls.Post(0.0f, [this, adUnitId] { interstitial.displayFailed.Raise(adUnitId); });
        return;
    }
    // One load pays for one show: the next interstitial needs a new LoadInterstitial.
    _loadedInterstitial.clear();
    OpenFullScreen(Showing::Interstitial, adUnitId);
    // Both are raised in one call, so listeners hear of the display before the impression.
    _calls.Post(0.0f, [this, adUnitId] {
        interstitial.displayed.Raise(adUnitId);
        interstitial.revenuePaid.Raise(adUnitId);
    });
}

void HouseAdProvider::LoadRewardedAd(const std::string& adUnitId) {
    Load(rewarded.loaded, rewarded.loadFailed, adUnitId, &_loadedRewarded);
}

bool HouseAdProvider::IsRewardedAdReady(const std::string& adUnitId) const {
    return !adUnitId.empty() && _loadedRewarded == adUnitId;
}

// Follows the same steps as ShowInterstitial; the reward is not decided here but in
// CloseFullScreen.
void HouseAdProvider::ShowRewardedAd(const std::string& adUnitId) {
    if (!IsRewardedAdReady(adUnitId) || IsShowingFullScreen() || !_rewardedPanel) {
        _calls.Post(0.0f, [this, adUnitId] { rewarded.displayFailed.Raise(adUnitId); });
        return;
    }
    _loadedRewarded.clear();
    OpenFullScreen(Showing::Rewarded, adUnitId);
    _calls.Post(0.0f, [this, adUnitId] {
        rewarded.displayed.Raise(adUnitId);
        rewarded.revenuePaid.Raise(adUnitId);
    });
}

// Callers must have checked that no full-screen ad is up. Opening a second one would save the time
// scale 0 set by the first, and closing would then leave the game stopped.
void HouseAdProvider::OpenFullScreen(Showing what, const std::string& adUnitId) {
    _showing = what;
    _showingId = adUnitId;
    _shownSeconds = 0.0f;
    // No real countdown value is -1, so the first UpdatePanels sees a change and replaces the text
    // left by the previous ad.
    _countdownShown = -1;
    if (_scene) {
        _timeScaleBefore = _scene->GetTime().timeScale;
        _scene->SetTimeScale(0.0f);
    }
    if (_canvas) _canvas->blocksInput = true;
    engine::GameObject* panel = what == Showing::Interstitial ? _interstitialPanel.Get() : _rewardedPanel.Get();
    if (panel) panel->SetActive(true);
    if (what == Showing::Interstitial && _interstitialClose) _interstitialClose->SetActive(false);
    // Without this the rewarded panel would keep its old text until the next Tick.
    UpdatePanels(0.0f);
}

void HouseAdProvider::CloseFullScreen() {
    // A second press finds nothing showing, so the end of an ad is reported once and the time
    // scale is not restored twice.
    if (_showing == Showing::Nothing) return;
    const Showing closed = _showing;
    // Means something only for a rewarded ad, where closing at 4.9 s forfeits the reward and
    // closing at 5 s or later earns it.
    const bool ranToTheEnd = _shownSeconds >= REWARDED_SECONDS;
    _showing = Showing::Nothing;
    if (_interstitialPanel) _interstitialPanel->SetActive(false);
    if (_rewardedPanel) _rewardedPanel->SetActive(false);
    if (_canvas) _canvas->blocksInput = false;
    if (_scene) _scene->SetTimeScale(_timeScaleBefore);
    // Copied because a new ad may overwrite `_showingId` before the posted call runs.
    const std::string id = _showingId;
    if (closed == Showing::Interstitial) {
        _calls.Post(0.0f, [this, id] { interstitial.hidden.Raise(id); });
        return;
    }
    _calls.Post(0.0f, [this, id, ranToTheEnd] {
        // The reward comes before `hidden`, so a listener that acts on the close already knows
        // whether it was earned.
        if (ranToTheEnd) rewarded.rewardReceived.Raise(id);
        rewarded.hidden.Raise(id);
    });
}

void HouseAdProvider::CreateBanner(const std::string& adUnitId, engine::Color background, BannerPosition) {
    // Set at once, not on load: ShowBanner and HideBanner ignore calls whose id differs from it.
    _bannerId = adUnitId;
    if (_bannerStrip) {
        if (auto* image = _bannerStrip->GetComponent<engine::Image>()) image->color = background;
    }
    // The null pointer makes Load set `_bannerLoaded` instead of storing an id.
    Load(banner.loaded, banner.loadFailed, adUnitId, nullptr);
}

void HouseAdProvider::ShowBanner(const std::string& adUnitId) {
    // A request before the load has finished is dropped, not remembered, so the caller has to ask
    // again after `loaded`. A repeated call while the strip is up does nothing and reports no
    // second impression.
    if (!_bannerLoaded || adUnitId != _bannerId || _bannerShown) return;
    _bannerShown = true;
    if (_bannerStrip) _bannerStrip->SetActive(true);
    _calls.Post(0.0f, [this, adUnitId] { banner.revenuePaid.Raise(adUnitId); });
}

void HouseAdProvider::HideBanner(const std::string& adUnitId) {
    if (adUnitId != _bannerId) return;
    // Cleared so that the next ShowBanner works again; that show counts as a new impression.
    _bannerShown = false;
    if (_bannerStrip) _bannerStrip->SetActive(false);
}

// Depends on loading, not on visibility, so a hidden banner still reports its height. At a scale
// factor of 0.5 the 150 units give 75 pixels.
float HouseAdProvider::BannerHeightPixels() const {
    if (!_bannerLoaded) return 0.0f;
    return BANNER_HEIGHT * (_canvas ? _canvas->ScaleFactor() : 1.0f);
}

}  // namespace Vandrel::VandrelPublishing
