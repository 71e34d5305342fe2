// libFuzzer target: any bytes as a headless script. A malformed script must be rejected with
// an error, and any well-formed one (any frame times, any keys) must run the whole program
// without a fault the sanitizers can see.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "flow/entry.h"
#include "game/player_state.h"
#include "platform/script/script_platform.h"

namespace {
constexpr std::size_t kMaxScriptLines = 300;  // keeps one input to a few milliseconds
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<ScriptLine> script;
    try {
        script = ReadScript(in);
    } catch (const ScriptError&) {
        return 0;
    }
    if (script.size() > kMaxScriptLines) {
        script.resize(kMaxScriptLines);
    }
    std::ostream discard(nullptr);  // a stream with no buffer drops what it is given
    StartScriptedRun(std::move(script), discard);
    EndRunsByThrowing(true);
    thePlayer = kInitialPlayerState;
    try {
        RunGloomhall();
    } catch (const ScriptedRunEnded&) {
    }
    return 0;
}
