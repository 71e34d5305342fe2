/*
 * Handles the weapon, shot, flashlight and map keys by changing GameFlags and playing sounds.
 * ShootBlock and FreeShot both query SPACE's pressed latch, so within one frame a press spent
 * opening a block is not heard again as a free shot.
 */
#include "game/weapons.h"

#include "flow/game_sounds.h"
#include "game/key_queries.h"

namespace {

void PlayShotSound(const GameFlags& flags) {
    PlaySoundFile(flags.shotgunSelected ? kShotgunShotSound : kPistolShotSound, kSoundOnce);
}

}  // namespace

void ChooseWeapon(GameFlags& flags) {
    if (KeyPressed(kKey1)) {
        PlaySoundFile(kPistolLoadSound, kSoundOnce);
        flags.pistolSelected = true;
        flags.shotgunSelected = false;
    }
    if (KeyPressed(kKey2)) {
        PlaySoundFile(kShotgunLoadSound, kSoundOnce);
        flags.pistolSelected = false;
        flags.shotgunSelected = true;
    }
}

void ShootBlock(char16_t& enteredCell, const GameFlags& flags) {
    if (!KeyPressed(kKeySpace)) {
        return;
    }
    PlayShotSound(flags);
    // This writes the map cell itself. The step that entered it is still taken back, because
    // TryStepForward read the cell's kind before this call.
    enteredCell = kFloorCell;
}

void ToggleFlashlight(GameFlags& flags) {
    if (KeyPressed(kKeyF)) {
        PlaySoundFile(kFlashlightSound, kSoundOnce);
        flags.flashlightOn = !flags.flashlightOn;
    }
}

void ToggleMap(GameFlags& flags) {
    if (KeyPressed(kKeyTab)) {
        flags.mapShown = !flags.mapShown;
    }
}

void FreeShot(const GameFlags& flags) {
    if (KeyPressed(kKeySpace)) {
        PlayShotSound(flags);
    }
}
