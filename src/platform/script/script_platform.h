// The scripted platform: clock and keys from a script, every platform call as a transcript line.
#pragma once

#include <ostream>
#include <vector>

#include "platform/script/script_reader.h"

// Thrown by EndProcess and at the end of the script instead of exiting, once a test asks for
// it with EndRunsByThrowing; carries the exit status the process would have had.
struct ScriptedRunEnded {
    int code;
};

// Starts a run: the clock at 0, every key up, no screens, frames counted from 1. The
// transcript goes to `transcript`, which must outlive the run.
void StartScriptedRun(std::vector<ScriptLine> script, std::ostream& transcript);

// When true, the end of a run throws ScriptedRunEnded; when false (the default), it flushes
// the transcript and exits the process with the run's status.
void EndRunsByThrowing(bool enabled);
