// How every backend but the Windows console's ends the process, and on which thread the game
// calls the seam.
//
// The game's loop may be mid-frame on its thread, the window's thread may be painting and an
// audio library may be mixing on a thread of its own when the process ends. Static destructors
// and atexit handlers would free what those threads still use, so the process ends without
// running them: a backend parks the game's thread (or is on it), puts its display back as it was
// (the terminal restored, the transcript flushed), then calls EndProcessNow.
#pragma once

// Flushes the C and C++ standard streams and ends the process with `status`, running no
// destructors and no atexit handlers. Safe with other threads running; not in a signal handler.
[[noreturn]] void EndProcessNow(int status);

// The game calls the seam from one thread. A backend that runs threads of its own names that
// thread once it is known, and checks each seam call against it: in debug builds a call from
// another thread (which could wait for itself, or race the game) ends the process with a message
// naming the call. Until a thread is named, and in release builds, nothing is checked.
void ClaimSeamThread();
void ReleaseSeamThread();
void CheckSeamThread(const char* call);
