#pragma once

struct Guns;

// Writes a weapon's market card from its entry: price, stats, caps and upgrade costs; then, when the
// weapon is owned, its upgrade buttons become interactable, its buy button is hidden and its equip
// button shown; when not owned, the upgrade buttons are not interactable. Missing card parts are
// skipped.
void refresh_weapon_market_texts(Guns& entry);
