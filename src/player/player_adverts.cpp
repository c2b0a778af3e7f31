#include "player/player_adverts.h"

#include "platform/services/services.h"

namespace player {
namespace {

platform::AdService& ready_service() {
    platform::AdService& service = platform::ads();
    if (!service.is_initialized()) {
        service.set_privacy(platform::privacy_from_stored_answer());
        service.initialize();
    }
    return service;
}

}  // namespace

bool rewarded_advert_loaded() {
    return ready_service().rewarded().is_loaded();
}

void show_rewarded_advert() {
    platform::FullScreenAdvert& rewarded = ready_service().rewarded();
    rewarded.show();
    rewarded.load();
}

void show_interstitial_advert() {
    ready_service().interstitial().show();
}

void show_native_advert_view() {}

void hide_native_advert_view() {}

void request_rewarded_advert() {
    // A load while one is loaded or in flight does nothing, so asking again is harmless.
    ready_service().rewarded().load();
}

}  // namespace player
