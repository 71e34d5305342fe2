// The page's side of the handover, in plain C++ (web_page.cpp exports it to the page's script):
// what the page's thread passes to the game and takes from it. Each call holds the handover's
// lock only to copy.
#pragma once

#include <optional>

#include "platform/web/web_backend.h"

namespace web {

// A key's action, or every key up when `event.everyKeyUp`; the game takes it at its next ClockNow.
void PassKeyEvent(WebBackend& backend, const DisplayKeyEvent& event);

// A hidden page's game waits in ClockNow, asleep, until the page is shown again.
void SetPageHidden(WebBackend& backend, bool hidden);

// The newest cells into page.cells; false (page.cells unchanged) if none came since the last call.
bool TakeFreshCells(WebBackend& backend);

// The newest title into page.title; false if it did not change since the last call.
bool TakeFreshTitle(WebBackend& backend);

// The sounds asked for since the last call into page.sounds, in the order asked.
void TakeSoundRequests(WebBackend& backend);

// The status the game ended with, once.
std::optional<int> TakeEnd(WebBackend& backend);

}  // namespace web
