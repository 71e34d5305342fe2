#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer on)
# and runs each for a short while: FUZZ_SECONDS, 30 by default. The targets: the terminal's key
# decoder, and whole headless runs from arbitrary scripts.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-30}"
out=build/fuzz
mkdir -p "$out/key-decoder-corpus"

echo "== key decoder fuzzing (${seconds} s)"
clang++ -std=c++20 -g -O1 -ffp-contract=off -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=all -Isrc \
  tests/posix/key_decoder_fuzz.cpp src/platform/posix/key_decoder.cpp \
  src/platform/posix/keyboard.cpp -o "$out/key_decoder_fuzz"
log="$out/key_decoder_fuzz.log"
if ! "$out/key_decoder_fuzz" -max_total_time="$seconds" -max_len=1024 \
    -dict=tests/posix/key_decoder_fuzz.dict "$out/key-decoder-corpus" >"$log" 2>&1; then
  tail -n 60 "$log"
  echo "The key decoder's fuzzer found a fault; the input that caused it is named above." >&2
  exit 1
fi
grep -E '^Done [0-9]+ runs' "$log" || true

echo "== headless script fuzzing (${seconds} s)"
mkdir -p "$out/script-corpus"
cp tests/fixtures/*.txt "$out/script-corpus/"
clang++ -std=c++20 -g -O1 -ffp-contract=off -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=all -Isrc tests/script_run_fuzz.cpp \
  src/flow/*.cpp src/render/*.cpp src/game/*.cpp \
  src/platform/script/script_reader.cpp src/platform/script/script_platform.cpp \
  -o "$out/script_run_fuzz"
log="$out/script_run_fuzz.log"
if ! "$out/script_run_fuzz" -max_total_time="$seconds" -max_len=4096 \
    -dict=tests/script_run_fuzz.dict "$out/script-corpus" >"$log" 2>&1; then
  tail -n 60 "$log"
  echo "The headless script fuzzer found a fault; the input that caused it is named above." >&2
  exit 1
fi
grep -E '^Done [0-9]+ runs' "$log" || true
