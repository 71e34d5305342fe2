// The weapon keys, the shots, the flashlight and the map switch.
#pragma once

#include "flow/level_data.h"
#include "game/game_flags.h"

// '1' then '2', each tested pressed: the weapon chosen last wins, with its reload sound.
void ChooseWeapon(GameFlags& flags);

// Inside the forward step, with the breakable cell its new position lies in: if SPACE was
// pressed, the selected weapon's shot sounds and that cell becomes floor.
void ShootBlock(char16_t& enteredCell, const GameFlags& flags);

// F pressed: the flashlight sound, then the flashlight switches.
void ToggleFlashlight(GameFlags& flags);

// TAB pressed: the map switches, silently.
void ToggleMap(GameFlags& flags);

// SPACE pressed and not already spent on a block: the shot sound alone.
void FreeShot(const GameFlags& flags);
