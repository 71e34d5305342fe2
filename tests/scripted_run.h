// Runs the whole program in-process on the scripted platform and reads its transcript back.
#pragma once

#include <ostream>
#include <string>

#include "platform/script/script_platform.h"
#include "transcript_text.h"

struct ScriptedRunResult {
    std::string transcript;
    int exitCode;
};

// Runs the program from its entry point with `scriptText` as the script.
ScriptedRunResult RunProgramScript(const std::string& scriptText);

// The same, with the transcript written to `transcript`; returns how the run ended.
script::ScriptedRunEnded RunProgramScriptInto(const std::string& scriptText,
                                              std::ostream& transcript);
