// Silent voice: requests are accepted and nothing plays.
#include "platform/posix/sound.h"

#include "platform/platform.h"

void StartSound(const char*) {}

void PlaySoundFile(const char16_t*, unsigned) {}
