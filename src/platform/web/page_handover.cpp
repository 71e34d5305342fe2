/*
 * Page-thread calls that put keys and visibility into the handover and copy cells, title, sounds
 * and the end status out of it, each taking the fresh flag or queue it reads.
 */
#include "platform/web/page_handover.h"

namespace web {

void PassKeyEvent(WebBackend& backend, const DisplayKeyEvent& event) {
    PostKeyEvent(backend.handover.keys, backend.handover.lock, event);
}

void SetPageHidden(WebBackend& backend, bool hidden) {
    Handover& handover = backend.handover;
    {
        // Set under the lock so the waiting game thread cannot miss the change between its check
        // and its sleep.
        const std::lock_guard<std::mutex> hold(handover.lock);
        handover.hidden = hidden;
    }
    // Notified after the lock is released, so the woken thread can take it at once.
    handover.shown.notify_all();
}

bool TakeFreshCells(WebBackend& backend) {
    const std::lock_guard<std::mutex> hold(backend.handover.lock);
    if (!backend.handover.cellsFresh) {
        return false;
    }
    backend.page.cells = backend.handover.cells;
    backend.handover.cellsFresh = false;
    return true;
}

bool TakeFreshTitle(WebBackend& backend) {
    const std::lock_guard<std::mutex> hold(backend.handover.lock);
    if (!backend.handover.titleFresh) {
        return false;
    }
    backend.page.title = backend.handover.title;
    backend.handover.titleFresh = false;
    return true;
}

void TakeSoundRequests(WebBackend& backend) {
    // The page's old list is cleared outside the lock; the swap then leaves the handover empty,
    // reusing the page's capacity.
    backend.page.sounds.clear();
    const std::lock_guard<std::mutex> hold(backend.handover.lock);
    backend.page.sounds.swap(backend.handover.sounds);
}

std::optional<int> TakeEnd(WebBackend& backend) {
    const std::lock_guard<std::mutex> hold(backend.handover.lock);
    const std::optional<int> code = backend.handover.endCode;
    // Reset so each end status is reported only once.
    backend.handover.endCode.reset();
    return code;
}

}  // namespace web
