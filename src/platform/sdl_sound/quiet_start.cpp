/*
 * Points standard error at /dev/null and back through a close-on-exec duplicate of the real
 * descriptor, and gives SDL's log a sink that drops every message.
 */
#include "platform/sdl_sound/quiet_start.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace sdl_sound {

namespace {

void DiscardSdlLog(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

int SilenceStderr() {
    // Text already buffered is flushed first, so it reaches the real stream.
    std::fflush(stderr);
    const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Without a saved copy the redirect is skipped, since it could never be undone.
    if (saved >= 0 && null >= 0) {
        dup2(null, STDERR_FILENO);
    }
    if (null >= 0) {
        close(null);
    }
    return saved;
}

void RestoreStderr(int saved) {
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
}

void SilenceSdlLog() {
    SDL_LogSetOutputFunction(DiscardSdlLog, nullptr);
}

}  // namespace sdl_sound
