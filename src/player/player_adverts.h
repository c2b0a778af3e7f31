#pragma once
// The four advert calls of the player's offers and defeat screen, on the services' ad network: is a
// rewarded advert loaded, show it, show an interstitial, and show or hide the native view.
//
// The ad placements set the service up and own the native view; until they do, the first question
// about a rewarded advert sets the service up with the stored consent answer, and after each rewarded
// advert shown another is asked for, so an offer made later in the run can still be accepted. Views
// are not made here, so showing and hiding the native view is a no-op until the placements land.

namespace player {

bool rewarded_advert_loaded();
// Returns at once; the game grants its own reward without waiting for the advert's earned event.
void show_rewarded_advert();
void show_interstitial_advert();
void show_native_advert_view();
void hide_native_advert_view();
// Starts a rewarded load when none is loaded or on its way (at start-up, and after each one shown).
void request_rewarded_advert();

}  // namespace player
