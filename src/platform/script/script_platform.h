// The scripted platform: clock and keys from a script, every platform call as a transcript line.
#pragma once

#include <ostream>
#include <string>

#include "platform/script/script_reader.h"

namespace script {

// The exit status of a run whose transcript could not be written in full.
inline constexpr int kTranscriptFailedStatus = 1;

// Thrown by EndProcess and at the end of the script instead of exiting, once a test asks for
// it with EndRunsByThrowing: the exit status the process would have had and, when the transcript
// could not be written (status kTranscriptFailedStatus), what went wrong.
struct ScriptedRunEnded {
    int code;
    std::string error;
};

// Starts a run: the clock at 0, every key up, no screens, frames counted from 1. The
// transcript goes to `transcript`, which must outlive the run. Every write to it is checked:
// once the stream fails, the run ends with kTranscriptFailedStatus and the cause, as errno
// gives it after the failed write.
void StartScriptedRun(Script script, std::ostream& transcript);

// When true, the end of a run throws ScriptedRunEnded; when false (the default), it flushes
// the transcript and exits the process with the run's status, after writing the error to
// standard error if the transcript failed.
void EndRunsByThrowing(bool enabled);

}  // namespace script
