# Cross-compiles for 64-bit ARM Linux with Debian's cross compiler, against the arm64 libraries
# installed beside the machine's own (multiarch); programs built for the target run under qemu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(TARGET_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${TARGET_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${TARGET_TRIPLE}-g++)
# Debian's wrapper reads the target's .pc files (/usr/lib/aarch64-linux-gnu/pkgconfig).
set(PKG_CONFIG_EXECUTABLE ${TARGET_TRIPLE}-pkg-config)

set(CMAKE_FIND_ROOT_PATH /usr/${TARGET_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_LIBRARY_ARCHITECTURE ${TARGET_TRIPLE})

# The sound generator during the build and the tests run under qemu's user mode, which finds the
# target's dynamic loader and C library under the cross root.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/${TARGET_TRIPLE})
