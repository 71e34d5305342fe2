/*
 * Turns terminal input into per-key state. TakeKeyboardInput decodes the bytes, applies each
 * event, then snapshots every key's down bit. When the terminal reports releases, escape-form
 * events drive the latches directly. Otherwise each key's ByteHold infers it is down from the
 * timing of its bytes, learning the autorepeat delay and repeat interval from the gaps. Losing
 * focus releases every key, and Ctrl+C and Ctrl+Z only set flags for the caller.
 */
#include "platform/posix/keyboard.h"

#include <algorithm>

namespace posix {

namespace {

// A byte for a key: a fresh press when the key is not held, else an autorepeat byte. A second
// byte sooner than any autorepeat could come is a second press.
void ApplyKeyByte(Keyboard& keyboard, KeyLatch& key, ByteHold& hold, std::int64_t now) {
    const bool held = now < hold.heldUntil;
    const std::int64_t gap = now - hold.lastByteAt;
    hold.lastByteAt = now;
    // A fresh hold lasts delay plus margin: with the defaults, 660 + 100 = 760 ms. A quick second
    // byte before any repeat leaves heldUntil unchanged.
    if (!held || (!hold.repeating && gap < kMinAutorepeatDelay)) {
        key.pressed = true;
        if (!held) {
            hold.repeating = false;
            hold.heldUntil = now + keyboard.autorepeatDelay + kAutorepeatDelayMargin;
        }
        return;
    }
    if (!hold.repeating) {
        // The first repeat's gap is the delay: 500 ms is learned as is, while 90 ms would clamp to
        // 150.
        keyboard.autorepeatDelay = std::clamp(gap, kMinAutorepeatDelay, kMaxAutorepeatDelay);
        hold.repeating = true;
    } else {
        keyboard.repeatInterval = std::min(gap, kMaxRepeatInterval);
    }
    // With the default 40 ms interval, 4 × 40 = 160 is below 200, so the key stays down 200 ms
    // after each repeat.
    hold.heldUntil =
        now + std::max(kRepeatIntervalsHeld * keyboard.repeatInterval, kMinHoldAfterRepeat);
}

void ApplyKeyEvent(Keyboard& keyboard, const InputEvent& event, std::int64_t now) {
    if (!IsVirtualKey(event.virtualKey)) {
        return;
    }
    KeyLatch& key = keyboard.keys[event.virtualKey];
    // Without release reports, every form goes through byte timing, escapes included.
    if (!keyboard.reportsReleases) {
        ApplyKeyByte(keyboard, key, keyboard.byteHolds[event.virtualKey], now);
    } else if (event.form == KeyForm::Escape) {
        ApplyKeyAction(keyboard.keys, event.virtualKey, event.action);
    } else {
        key.pressed = true;  // a plain byte (a paste, say) never reports its release
    }
}

void TakeSnapshot(Keyboard& keyboard, std::int64_t now) {
    if (keyboard.reportsReleases) {
        return;  // the reported state is the state
    }
    for (int code = 0; code < kVirtualKeyCount; ++code) {
        // The down bit changes only here, so queries between snapshots see one consistent state.
        keyboard.keys[code].down = now < keyboard.byteHolds[code].heldUntil;
    }
}

void ApplyInputEvent(Keyboard& keyboard, const InputEvent& event, std::int64_t now) {
    switch (event.kind) {
        case InputKind::Key:
            ApplyKeyEvent(keyboard, event, now);
            break;
        case InputKind::FocusOut:
            ReleaseAllKeys(keyboard);
            break;
        case InputKind::Interrupt:
            keyboard.interruptRequested = true;
            break;
        case InputKind::Suspend:
            keyboard.suspendRequested = true;
            break;
        default:
            break;
    }
}

}  // namespace

void TakeKeyboardInput(Keyboard& keyboard, std::string_view bytes, std::int64_t now) {
    keyboard.events.clear();
    DecodeInput(keyboard.decoder, bytes, now, keyboard.events);
    for (const InputEvent& event : keyboard.events) {
        ApplyInputEvent(keyboard, event, now);
    }
    TakeSnapshot(keyboard, now);
}

void ReleaseAllKeys(Keyboard& keyboard) {
    ReleaseAllKeys(keyboard.keys);
    keyboard.byteHolds.fill(ByteHold{});
}

std::int16_t QueryKey(Keyboard& keyboard, int virtualKey) {
    return TakeKeyState(keyboard.keys, virtualKey);
}

}  // namespace posix
