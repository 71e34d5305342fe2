#!/usr/bin/env bash
# The whole game frame on the counting platform, native and WebAssembly, in one run: the native
# gloomhall-frame-bench (the game's own choice of path, and the frame cut after each stage on
# each cast path the processor has) and then gloomhall-wasm-frame-bench under node, with the
# ratios of the WebAssembly frame to each native one and, stage by stage, to the native portable
# path. A benchmark, not a test: run it on a quiet machine.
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
  --benchmark_filter='^(whole_frame/|frame_cut_after/)' \
  --benchmark_out="$work/native.json" --benchmark_out_format=json
echo "== wasm under node"
node "$web_build/bench/wasm/gloomhall-wasm-frame-bench.js" | tee "$work/wasm.txt"

echo "== wasm frame / native frame"
python3 - "$work/native.json" "$work/wasm.txt" <<'PYTHON'
import json
import re
import sys

native = {run["name"]: run["us_per_frame"] for run in json.load(open(sys.argv[1]))["benchmarks"]}
wasm = dict(re.findall(r"^(\S+)\s.*us_per_frame=([0-9.]+)", open(sys.argv[2]).read(), re.M))
wasm = {name: float(value) for name, value in wasm.items()}
whole_frame = "whole_frame/random_1000_average/game"
if whole_frame not in wasm:
    sys.exit(f"no {whole_frame} in the wasm benchmark's output")

print(f"{'wasm (portable, node)':40} {wasm[whole_frame]:9.2f} us per frame")
for name, us in native.items():
    if name.startswith("frame_cut_after/8_present/") or name == whole_frame:
        label = name.replace("frame_cut_after/8_present/", "whole frame on path ")
        print(f"{label:40} {us:9.2f} us per frame   wasm / native = {wasm[whole_frame] / us:.2f}")

print("\nstage by stage on the portable path (the frame cut after it less the frame cut before)")
stages = sorted(name for name in wasm if name.startswith("frame_cut_after/"))
before_wasm = before_native = 0.0
for name in stages:
    stage = name.split("/")[1]
    if name not in native:
        continue
    wasm_cost, native_cost = wasm[name] - before_wasm, native[name] - before_native
    before_wasm, before_native = wasm[name], native[name]
    ratio = f"{wasm_cost / native_cost:6.2f}" if native_cost > 0 else "     -"
    print(f"  {stage:20} native {native_cost:6.2f} us   wasm {wasm_cost:6.2f} us   ratio {ratio}")
PYTHON
