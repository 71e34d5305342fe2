// gloomhall-headless [SCRIPT]: the whole game on the scripted platform, transcript on stdout.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "flow/entry.h"
#include "platform/script/script_platform.h"

namespace {

constexpr int kUsageOrScriptError = 2;

int Usage(std::ostream& out, int status) {
    out << "usage: gloomhall-headless [SCRIPT]\n"
           "Runs the game with clock and keys from SCRIPT (standard input when none is named)\n"
           "and writes every platform call to standard output.\n";
    return status;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Transcripts are the same bytes on every platform: no "\r" before each line end.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    if (argc > 2) {
        return Usage(std::cerr, kUsageOrScriptError);
    }
    std::string scriptName = "<stdin>";
    std::ifstream file;
    std::istream* in = &std::cin;
    if (argc == 2) {
        scriptName = argv[1];
        if (scriptName == "-h" || scriptName == "--help") {
            return Usage(std::cout, 0);
        }
        file.open(scriptName, std::ios::binary);
        if (!file) {
            std::cerr << "gloomhall-headless: cannot open script '" << scriptName
                      << "'; give the path of a readable script file\n";
            return kUsageOrScriptError;
        }
        in = &file;
    }
    std::vector<ScriptLine> script;
    try {
        script = ReadScript(*in);
    } catch (const ScriptError& error) {
        std::cerr << "gloomhall-headless: " << scriptName << ": " << error.what() << '\n';
        return kUsageOrScriptError;
    }
    if (in->bad()) {
        std::cerr << "gloomhall-headless: error reading script '" << scriptName << "'\n";
        return kUsageOrScriptError;
    }
    std::ios::sync_with_stdio(false);
    StartScriptedRun(std::move(script), std::cout);
    RunGloomhall();
}
