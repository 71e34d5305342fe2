#include "platform/posix/keyboard.h"

#include <algorithm>

#include "platform/platform.h"

namespace {

bool IsKnownKey(int virtualKey) {
    return virtualKey > 0 && virtualKey < kVirtualKeyCount;
}

void ApplyReportedKey(KeySlot& key, KeyAction action) {
    switch (action) {
        case KeyAction::Press:
            key.down = true;
            key.pressed = true;
            break;
        case KeyAction::Repeat:
            key.down = true;
            break;
        case KeyAction::Release:
            key.down = false;
            break;
    }
}

// A byte for a key: a fresh press when the key is not held, else an autorepeat byte. A second
// byte sooner than any autorepeat could come is a second press.
void ApplyKeyByte(Keyboard& keyboard, KeySlot& key, std::int64_t now) {
    const bool held = now < key.heldUntil;
    const std::int64_t gap = now - key.lastByteAt;
    key.lastByteAt = now;
    if (!held || (!key.repeating && gap < kMinAutorepeatDelay)) {
        key.pressed = true;
        if (!held) {
            key.repeating = false;
            key.heldUntil = now + keyboard.autorepeatDelay + kAutorepeatDelayMargin;
        }
        return;
    }
    if (!key.repeating) {
        keyboard.autorepeatDelay = std::clamp(gap, kMinAutorepeatDelay, kMaxAutorepeatDelay);
        key.repeating = true;
    } else {
        keyboard.repeatInterval = std::min(gap, kMaxRepeatInterval);
    }
    key.heldUntil =
        now + std::max(kRepeatIntervalsHeld * keyboard.repeatInterval, kMinHoldAfterRepeat);
}

void ApplyKeyEvent(Keyboard& keyboard, const InputEvent& event, std::int64_t now) {
    if (!IsKnownKey(event.virtualKey)) {
        return;
    }
    KeySlot& key = keyboard.keys[event.virtualKey];
    if (!keyboard.kittyProtocol) {
        ApplyKeyByte(keyboard, key, now);
    } else if (event.form == KeyForm::Escape) {
        ApplyReportedKey(key, event.action);
    } else {
        key.pressed = true;  // a plain byte (a paste, say) never reports its release
    }
}

void TakeSnapshot(Keyboard& keyboard, std::int64_t now) {
    if (keyboard.kittyProtocol) {
        return;  // the reported state is the state
    }
    for (KeySlot& key : keyboard.keys) {
        key.down = now < key.heldUntil;
    }
}

}  // namespace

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

void TakeKeyboardInput(Keyboard& keyboard, std::string_view bytes, std::int64_t now) {
    keyboard.events.clear();
    DecodeInput(keyboard.decoder, bytes, now, keyboard.events);
    for (const InputEvent& event : keyboard.events) {
        ApplyInputEvent(keyboard, event, now);
    }
    TakeSnapshot(keyboard, now);
}

void ReleaseAllKeys(Keyboard& keyboard) {
    for (KeySlot& key : keyboard.keys) {
        key.down = false;
        key.repeating = false;
        key.heldUntil = 0;
    }
}

std::int16_t QueryKey(Keyboard& keyboard, int virtualKey) {
    if (!IsKnownKey(virtualKey)) {
        return 0;
    }
    KeySlot& key = keyboard.keys[virtualKey];
    const unsigned bits = (key.down ? kKeyDownBit : 0u) | (key.pressed ? kKeyPressedBit : 0u);
    key.pressed = false;
    return static_cast<std::int16_t>(bits);
}
