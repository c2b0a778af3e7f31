/*
 * Reads a weapon's key from its model, which may be missing.
 */
#include "player/guns.h"

std::string gun_name(const Guns& entry) {
    const platform::GameObject* gun = entry.Gun.get();
    return gun ? gun->name() : std::string();
}
