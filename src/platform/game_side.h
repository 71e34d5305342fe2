// The game's side of a backend whose display runs on a thread of its own (the window's, the
// page's): the game's screens and keys, and what it last handed to that thread. Each backend
// hands over under its own lock; what to hand over, and when, is decided here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console_model.h"
#include "platform/key_latch.h"
#include "platform/update_throttle.h"

// A key event of the display's thread as the game's keyboard takes it: one key's action, or every
// key up (the display lost the focus).
struct DisplayKeyEvent {
    bool everyKeyUp;
    int virtualKey;
    KeyAction action;
};

// Touched only by the game's thread.
struct GameSide {
    KeyLatches keys;
    ConsoleModel console;
    ScreenCells handedOver{};      // the cells last handed to the display
    UpdateThrottle cellsThrottle;  // its interval: how often the display takes a picture
    std::u16string title;
    std::u16string titleHandedOver;
    UpdateThrottle titleThrottle{kTitleIntervalTicks};
    std::vector<DisplayKeyEvent> keyEvents;  // the events taken from the display, not yet applied
};

// The shown cells when they are to be handed over at `now`: at most once per the throttle's
// interval and only when they changed, the newest winning, or `atOnce`. Null when nothing is due;
// else they count as handed over.
inline const ScreenCells* CellsToHandOver(GameSide& game, std::int64_t now, bool atOnce) {
    if (atOnce) {
        MarkChanged(game.cellsThrottle);
    }
    if (!TakeDueUpdate(game.cellsThrottle, now, atOnce)) {
        return nullptr;
    }
    const ScreenCells& shown = ShownCells(game.console);
    if (!atOnce && shown == game.handedOver) {
        return nullptr;
    }
    game.handedOver = shown;
    return &game.handedOver;
}

inline void SetGameTitle(GameSide& game, const char16_t* title) {
    game.title = title;
    game.titleThrottle.changed = game.title != game.titleHandedOver;
}

// True when the title is to be handed over at `now` (coalesced: the newest at most every
// kTitleIntervalTicks); it then counts as handed over.
inline bool TitleDue(GameSide& game, std::int64_t now) {
    if (!TakeDueUpdate(game.titleThrottle, now)) {
        return false;
    }
    game.titleHandedOver = game.title;
    return true;
}

// Applies the key events taken from the display, in the order they came, and forgets them.
inline void ApplyKeyEvents(GameSide& game) {
    for (const DisplayKeyEvent& event : game.keyEvents) {
        if (event.everyKeyUp) {
            ReleaseAllKeys(game.keys);
        } else {
            ApplyKeyAction(game.keys, event.virtualKey, event.action);
        }
    }
    game.keyEvents.clear();
}
