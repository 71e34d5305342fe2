/*
 * Runs the whole program from script text: the script is read and started on the given transcript,
 * the player is reset, run ends are set to throw, and the thrown end is returned as the result.
 */
#include "scripted_run.h"

#include <sstream>

#include "flow/entry.h"
#include "game/player_state.h"
#include "platform/platform.h"

using namespace script;

ScriptedRunEnded RunProgramScriptInto(const std::string& scriptText, std::ostream& transcript) {
    std::istringstream in(scriptText);
    StartScriptedRun(ReadScript(in), transcript);
    thePlayer = kInitialPlayerState;  // as in a fresh process
    EndRunsByThrowing(true);
    try {
        RunGloomhall();
    } catch (const ScriptedRunEnded& ended) {
        return ended;
    }
}

ScriptedRunResult RunProgramScript(const std::string& scriptText) {
    std::ostringstream transcript;
    const ScriptedRunEnded ended = RunProgramScriptInto(scriptText, transcript);
    return ScriptedRunResult{transcript.str(), ended.code};
}
