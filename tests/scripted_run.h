// Runs the whole program in-process on the scripted platform and reads its transcript back.
#pragma once

#include <string>

#include "transcript_text.h"

struct ScriptedRunResult {
    std::string transcript;
    int exitCode;
};

// Runs the program from its entry point with `scriptText` as the script.
ScriptedRunResult RunProgramScript(const std::string& scriptText);
