// The game's side of a backend whose display runs on a thread of its own (the window's, the
// page's): the game's screens and keys, and what it last handed to that thread. Each backend
// hands over under its own lock; what to hand over, and when, is decided here.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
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
    ScreenCells handedOver{};                // the cells last handed to the display
    UpdateThrottle cellsThrottle;            // its interval: how often the display takes a picture
    TitleUpdates title;                      // its `sent`: the title last handed to the display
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

// The key events on their way from the display's thread to the game's, kept under the
// hand-over's lock; `waiting` lets the game skip the lock when there are none.
struct KeyMailbox {
    std::atomic<bool> waiting{false};
    std::vector<DisplayKeyEvent> events;  // in the order they came
};

// The display's thread posts an event.
inline void PostKeyEvent(KeyMailbox& mailbox, std::mutex& lock, const DisplayKeyEvent& event) {
    const std::lock_guard<std::mutex> hold(lock);
    mailbox.events.push_back(event);
    mailbox.waiting.store(true, std::memory_order_release);
}

// The game's thread takes the events posted and applies them.
inline void TakeKeyEvents(GameSide& game, KeyMailbox& mailbox, std::mutex& lock) {
    if (!mailbox.waiting.load(std::memory_order_acquire)) {
        return;
    }
    {
        const std::lock_guard<std::mutex> hold(lock);
        game.keyEvents.swap(mailbox.events);
        mailbox.waiting = false;
    }
    ApplyKeyEvents(game);
}
