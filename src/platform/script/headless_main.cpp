// gloomhall-headless [SCRIPT | --version | --help]: the whole game on the scripted platform,
// transcript on stdout.
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>

#include "platform/script/descriptor_reader.h"
#endif

#include "flow/entry.h"
#include "platform/quoted_text.h"
#include "platform/script/script_platform.h"
#include "version.h"

using namespace script;

namespace {

constexpr int kUsageOrScriptError = 2;
constexpr std::size_t kQuotedPathBytes = 1024;

int Usage(std::ostream& out, int status) {
    out << "usage: gloomhall-headless [SCRIPT]\n"
           "Runs the game with clock and keys from SCRIPT (standard input when none is named)\n"
           "and writes every platform call to standard output.\n"
           "  --version  print the version and exit\n"
           "  --help     print this help and exit\n";
    return status;
}

int Version() {
    std::cout << "gloomhall-headless " << kGloomhallVersion << '\n';
    return 0;
}

int ScriptFault(const std::string& message) {
    std::cerr << "gloomhall-headless: " << message << '\n';
    return kUsageOrScriptError;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Scripts and transcripts are the same bytes on every platform: no "\r" added or taken
    // away, and no byte read as the end of the input.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // Unsynchronised standard streams are faster and, with libstdc++ (Windows), report a failed
    // read (a closed standard input, a directory) as an error instead of as the end of the
    // script; elsewhere scripts are read through a DescriptorReader, which does the same.
    std::ios::sync_with_stdio(false);
    if (argc > 2) {
        return Usage(std::cerr, kUsageOrScriptError);
    }
    std::string scriptName = "standard input";
#ifdef _WIN32
    // libstdc++'s file buffers throw when a read fails.
    std::ifstream file;
    std::istream* in = &std::cin;
#else
    int descriptor = STDIN_FILENO;
#endif
    if (argc == 2) {
        const std::string argument = argv[1];
        if (argument == "-h" || argument == "--help") {
            return Usage(std::cout, 0);
        }
        if (argument == "--version") {
            return Version();
        }
        scriptName = "script " + Quoted(argument, kQuotedPathBytes);
        errno = 0;
#ifdef _WIN32
        file.open(argument, std::ios::binary);
        const bool opened = static_cast<bool>(file);
        in = &file;
#else
        descriptor = OpenForReading(argument);
        const bool opened = descriptor >= 0;
#endif
        if (!opened) {
            return ScriptFault("cannot open " + scriptName + ": " +
                               std::generic_category().message(errno) +
                               "; give the path of a readable script file");
        }
    }
#ifndef _WIN32
    DescriptorReader bytes(descriptor);
    std::istream scriptStream(&bytes);
    std::istream* in = &scriptStream;
#endif
    Script script;
    try {
        script = ReadScript(*in);
    } catch (const ScriptError& error) {
        return ScriptFault(scriptName + ": " + error.what());
    } catch (const std::ios_base::failure& error) {
        return ScriptFault("cannot read " + scriptName + ": " + error.code().message());
    }
    StartScriptedRun(std::move(script), std::cout);
    RunGloomhall();
}
