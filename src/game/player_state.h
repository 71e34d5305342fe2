// The player: four floats that live for the whole process.
#pragma once

struct PlayerState {
    float x;        // map cells
    float heading;  // radians; looks along (sin, cos) in (x, y); never wrapped
    float y;        // map cells
    float speed;    // cells per second, for the steps of the next frame
};

inline constexpr PlayerState kInitialPlayerState{
    .x = 1.0f, .heading = 95.0f, .y = 18.0f, .speed = 5.0f};

// The title screen turns its heading; the game places it and moves it.
extern PlayerState thePlayer;
