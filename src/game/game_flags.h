// The game's switches, owned by RunGame and changed only by its keys.
#pragma once

struct GameFlags {
    bool flashlightOn = false;
    bool mapShown = true;
    bool pistolSelected = true;
    bool shotgunSelected = false;
};
