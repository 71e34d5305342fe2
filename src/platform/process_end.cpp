/*
 * Flushes the C++ and C streams and ends the process through _Exit, skipping destructors and
 * atexit handlers; one atomic thread id is set by ClaimSeamThread, cleared by ReleaseSeamThread
 * and compared with the caller by CheckSeamThread in debug builds.
 */
#include "platform/process_end.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace {

// The seam's thread, or a default id (no thread) while none is named.
std::atomic<std::thread::id> seamThread{};

}  // namespace

void EndProcessNow(int status) {
    std::cout.flush();
    std::cerr.flush();
    // _Exit need not flush anything, so every C output stream is flushed here first.
    std::fflush(nullptr);
    std::_Exit(status);
}

void ClaimSeamThread() {
    seamThread = std::this_thread::get_id();
}

void ReleaseSeamThread() {
    seamThread = std::thread::id{};
}

void CheckSeamThread([[maybe_unused]] const char* call) {
#ifndef NDEBUG
    const std::thread::id owner = seamThread.load();
    if (owner != std::thread::id{} && owner != std::this_thread::get_id()) {
        std::fprintf(stderr, "gloomhall: %s called from a thread other than the game's\n", call);
        std::abort();
    }
#endif
}
