# Sourced by the test scripts of the other builds: compare_transcripts WORK LABEL COMMAND...
# runs every fixture and a seeded 3000-frame random walk through the Linux gloomhall-headless
# (REFERENCE_HEADLESS if set, else the debug build's, built here) and through COMMAND (the other
# build's headless program, with what runs it), and fails unless every transcript is byte for
# byte the Linux one and ends with ESC's exit.
compare_transcripts() {
    local work=$1 label=$2
    shift 2
    local linux_headless=${REFERENCE_HEADLESS:-build/debug/src/platform/script/gloomhall-headless}
    if [ -z "${REFERENCE_HEADLESS:-}" ]; then
        cmake --preset debug >/dev/null
        cmake --build --preset debug -j "$(nproc)" --target gloomhall-headless
    fi
    rm -rf "$work" && mkdir -p "$work"
    python3 tests/tools/random_walk_script.py --seed 7 --frames 3000 >"$work/random-walk.txt"
    local script name
    for script in tests/fixtures/*.txt "$work/random-walk.txt"; do
        name=$(basename "$script" .txt)
        script=$(realpath "$script")  # also found so by a program run in another folder
        "$linux_headless" "$script" >"$work/$name.linux"
        timeout 120 "$@" "$script" >"$work/$name.$label"
        if ! cmp "$work/$name.linux" "$work/$name.$label"; then
            echo "FAIL: $name: the $label transcript differs from the Linux one (see $work)" >&2
            exit 1
        fi
        tail -n 1 "$work/$name.linux" | grep -qx 'exit 0' ||
            { echo "FAIL: $name: the run did not end with ESC" >&2; exit 1; }
        echo "$name: $(grep -c '^frame' "$work/$name.linux") frames identical"
    done
}
