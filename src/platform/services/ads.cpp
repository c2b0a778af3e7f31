/*
 * Small helpers around adverts: fixed text for the error, position and kind enums, a one-line form
 * of an ad error, a test for kinds that pay a reward, and a privacy record filled from the stored
 * preferences. The name functions return views of string literals, so the results never expire.
 */
#include "platform/services/ads.h"

#include <string>

#include "platform/storage/preference_store.h"

namespace platform {
namespace {

// A value without a case falls out of the switch to "unknown", so a new code needs its own case to
// be readable in errors.
std::string_view error_code_name(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::no_fill:
            return "no fill";
        case AdErrorCode::not_initialized:
            return "not initialised";
        case AdErrorCode::not_loaded:
            return "not loaded";
        case AdErrorCode::already_showing:
            return "already showing";
        case AdErrorCode::network_error:
            return "network error";
    }
    return "unknown";
}

}  // namespace

// The number comes first, then the name and any message in brackets. For no_fill with the message
// "try later" the number is followed by " (no fill: try later)"; with an empty message, by " (no
// fill)".
std::string AdError::text() const {
    std::string out = std::to_string(static_cast<int>(code));
    out += " (";
    out += error_code_name(code);
    if (!message.empty()) {
        out += ": ";
        out += message;
    }
    out += ")";
    return out;
}

AdPrivacy privacy_from_stored_answer() {
    AdPrivacy privacy;
    privacy.personal_data_consent = !preferences().get_string("gdpr").empty();
    return privacy;
}

// The names match the enumerators' spelling; a value outside the enum gives "unknown".
std::string_view ad_position_name(AdPosition position) {
    switch (position) {
        case AdPosition::top_center:
            return "top_center";
        case AdPosition::top_left:
            return "top_left";
        case AdPosition::top_right:
            return "top_right";
        case AdPosition::center_left:
            return "center_left";
        case AdPosition::center:
            return "center";
        case AdPosition::center_right:
            return "center_right";
        case AdPosition::bottom_left:
            return "bottom_left";
        case AdPosition::bottom_center:
            return "bottom_center";
        case AdPosition::bottom_right:
            return "bottom_right";
    }
    return "unknown";
}

std::string_view advert_kind_name(AdvertKind kind) {
    switch (kind) {
        case AdvertKind::interstitial:
            return "interstitial";
        case AdvertKind::rewarded:
            return "rewarded";
        case AdvertKind::rewarded_interstitial:
            return "rewarded_interstitial";
        case AdvertKind::app_open:
            return "app_open";
    }
    return "unknown";
}

// True for both rewarded kinds, including the interstitial one. A kind added later counts as
// unpaid until it is listed here.
bool advert_kind_pays(AdvertKind kind) {
    return kind == AdvertKind::rewarded || kind == AdvertKind::rewarded_interstitial;
}

}  // namespace platform
