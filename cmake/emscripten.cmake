# Builds for WebAssembly with Debian's emscripten (em++), offline: nothing is downloaded during
# the build, so no emscripten port (SDL and the like) may be asked for.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# WebAssembly SIMD lets the compiler vectorise the loops written for it (the lane sine and
# cosine, the march, the row shading); node 20 runs it. Conversions to int stay the checked kind,
# which gives NaN and out-of-range values the number x86 gives them, outside the map; the
# saturating kind (-mnontrapping-fptoint) would make NaN 0, a cell inside it. Exceptions are
# caught, as everywhere else: emscripten's default aborts at the first throw, and a malformed
# script is reported through one.
set(CMAKE_CXX_FLAGS_INIT "-msimd128 -fexceptions")

# em++'s link step runs node scripts that need Debian's node modules (acorn and others).
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# Programs run under node, reading and writing the real file system and standard streams. One
# .js file each, with the WebAssembly inside: node 20 cannot load a separate .wasm by path.
# Memory grows on demand, as a native process's does.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sNODERAWFS -sSINGLE_FILE -sALLOW_MEMORY_GROWTH")
set(CMAKE_CROSSCOMPILING_EMULATOR node CACHE FILEPATH "Runs the build's programs")
