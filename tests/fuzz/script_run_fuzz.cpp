// libFuzzer target: any bytes as a headless script. A malformed script must be rejected with
// an error, and any well-formed one (any frame times, any keys, thousands of frames) must run the
// whole program to its end, writing its transcript through a file stream as gloomhall-headless
// writes standard output, without a failed write and without a fault the sanitizers can see.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "flow/entry.h"
#include "game/player_state.h"
#include "platform/script/script_platform.h"

using namespace script;

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Script script;
    try {
        script = ReadScript(in);
    } catch (const ScriptError&) {
        return 0;
    }
    std::ofstream transcript("/dev/null", std::ios::binary);
    Check(transcript.is_open());
    StartScriptedRun(std::move(script), transcript);
    EndRunsByThrowing(true);
    thePlayer = kInitialPlayerState;
    try {
        RunGloomhall();
    } catch (const ScriptedRunEnded& ended) {
        Check(ended.code == 0 && ended.error.empty());
    }
    return 0;
}
