#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a short while: FUZZ_SECONDS, 30 by default. The
# targets: the terminal's key decoder, and whole headless runs from arbitrary scripts.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-30}"
out=build/fuzz

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

# fuzz NAME TARGET MAX_LEN DICT SEED...: runs TARGET on a corpus of its own, seeded with SEED files.
fuzz() {
  local name=$1 target=$2 max_len=$3 dict=$4
  shift 4
  local corpus="$out/$target-corpus" log="$out/$target.log"
  echo "== $name fuzzing (${seconds} s)"
  mkdir -p "$corpus"
  [ $# -eq 0 ] || cp "$@" "$corpus/"
  if ! "$out/tests/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" -dict="$dict" \
      "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "The $name fuzzer found a fault; the input that caused it is named above." >&2
    exit 1
  fi
  grep -E '^Done [0-9]+ runs' "$log" || true
}

fuzz "key decoder" gloomhall-key-decoder-fuzz 1024 tests/posix/key_decoder_fuzz.dict
# Seeds for whole runs: the fixtures, and a walk of 2000 frames so that long runs get mutated too.
walk="$out/long-walk.txt"
{
  printf '0\n166667\n166667 ^ENTER\n0\n'
  for _ in $(seq 500); do
    printf '166667 +W +LEFT\n83333\n166667 -LEFT ^SPACE\n250000 +RIGHT -W\n'
  done
} >"$walk"
fuzz "headless script" gloomhall-script-run-fuzz 32768 tests/fuzz/script_run_fuzz.dict \
  tests/fixtures/*.txt "$walk"
