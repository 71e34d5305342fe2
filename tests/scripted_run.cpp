#include "scripted_run.h"

#include <sstream>

#include "flow/entry.h"
#include "game/player_state.h"
#include "platform/platform.h"
#include "platform/script/script_platform.h"

ScriptedRunResult RunProgramScript(const std::string& scriptText) {
    std::istringstream in(scriptText);
    std::ostringstream transcript;
    StartScriptedRun(ReadScript(in), transcript);
    thePlayer = kInitialPlayerState;  // as in a fresh process
    EndRunsByThrowing(true);
    int exitCode = -1;
    try {
        RunGloomhall();
    } catch (const ScriptedRunEnded& ended) {
        exitCode = ended.code;
    }
    return ScriptedRunResult{transcript.str(), exitCode};
}
