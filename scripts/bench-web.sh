#!/usr/bin/env bash
# The whole game frame on the counting platform, native and WebAssembly, in one run: the native
# gloomhall-frame-bench (the game's own choice of path, and the full frame on each cast path the
# processor has) and then gloomhall-wasm-frame-bench under node, with the ratios of the
# WebAssembly frame to each native one. A benchmark, not a test: run it on a quiet machine.
#   GLOOMHALL_BENCH_BUILD, GLOOMHALL_WEB_BUILD  build folders (build/bench, build/web)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
bench_build=${GLOOMHALL_BENCH_BUILD:-build/bench}
web_build=${GLOOMHALL_WEB_BUILD:-build/web}
work=$bench_build/bench-web
mkdir -p "$work"

cmake --preset bench -B "$bench_build" >/dev/null
cmake --build "$bench_build" -j "$(nproc)" --target gloomhall-frame-bench
cmake --preset web -B "$web_build" >/dev/null
cmake --build "$web_build" -j "$(nproc)" --target gloomhall-wasm-frame-bench

echo "== native"
"$bench_build/bench/gloomhall-frame-bench" \
  --benchmark_filter='^(whole_frame/|frame_cut_after/8_present/)' \
  --benchmark_out="$work/native.json" --benchmark_out_format=json
echo "== wasm under node"
node "$web_build/bench/wasm/gloomhall-wasm-frame-bench.js" | tee "$work/wasm.txt"

echo "== wasm frame / native frame"
python3 - "$work/native.json" "$work/wasm.txt" <<'PYTHON'
import json
import re
import sys

native = json.load(open(sys.argv[1]))["benchmarks"]
wasm_text = open(sys.argv[2]).read()
match = re.search(r"us_per_frame=([0-9.]+)", wasm_text)
if match is None:
    sys.exit(f"no us_per_frame in the wasm benchmark's output: {wasm_text!r}")
wasm = float(match.group(1))
print(f"{'wasm (portable, node)':40} {wasm:9.2f} us per frame")
for run in native:
    name = run["name"].replace("frame_cut_after/8_present/", "whole frame on path ")
    print(f"{name:40} {run['us_per_frame']:9.2f} us per frame   wasm / native = "
          f"{wasm / run['us_per_frame']:.2f}")
PYTHON
