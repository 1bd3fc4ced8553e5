/*
 * Posts its answers as zero-delay deferred calls, which Tick drives, rather than raising them
 * inside the request.
 */
#include "publishing/none_ad_provider.h"

namespace Vandrel::VandrelPublishing {

void NoneAdProvider::InitializeSdk(const std::string&, bool) {
    _calls.Post(0.0f, [this] { sdkInitialized.Raise(SdkConfiguration{}); });
}

void NoneAdProvider::ShowConsentDialog() {
    _calls.Post(0.0f, [this] { consentDialogDismissed.Raise(); });
}

void NoneAdProvider::Fail(AdUnitNotification& notification, const std::string& adUnitId) {
    // The id is copied, as the caller's string may be gone by then.
    _calls.Post(0.0f, [&notification, adUnitId] { notification.Raise(adUnitId); });
}

}  // namespace Vandrel::VandrelPublishing
