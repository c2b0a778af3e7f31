#pragma once
// The weapon vocabulary. No behaviour reads these: weapons are told apart by their `Gun` object's
// name. The ranges are the shot-ray lengths the weapons table uses, in metres.

#include <cstdint>

enum class Enum_Guns : std::int32_t {
    Pistol = 0,
    Rifle = 1,
    MachineGun = 2,
    Blaster = 3,
    Flamer = 4,
    Pulser = 5,
    Rivolver = 6,
    RPG = 7,
    PDR = 8,
    Shotgun = 9,
    Smg3 = 10,
    Thumper = 11,
    Chainsaw = 12,
};

enum class Enum_Range : std::int32_t {
    Low = 15,
    Normal = 35,
    High = 100,
};
