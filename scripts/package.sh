#!/usr/bin/env bash
# Makes in dist/ what a player downloads and installs:
#   gloomhall_<version>_amd64.deb, gloomhall_<version>_arm64.deb   Debian packages
#   gloomhall-<version>-windows-x64.zip                            the mingw-w64 build
#   gloomhall-<version>-web.zip                                    the browser build (web preset)
#   gloomhall-<version>.tar.gz                                     the source, from git archive
# Reuses the builds that exist (build/windows from scripts/test-windows.sh, say) and builds what
# is missing. Exits non-zero if anything cannot be made.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh packages

jobs=$(nproc)
dist=dist
maintainer="Gloomhall developers <gloomhall@example.org>"
# The browser build's static output: index.html and what it loads.
web_folder=build/web/site

mkdir -p "$dist"
umask 022

# The one version: project()'s in the top CMakeLists.txt, as the configured build has it.
# project_version BUILD_DIR
project_version() {
    sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt"
}

# gnu_type ARCH: the GNU system type of a Debian architecture (aarch64-linux-gnu for arm64).
gnu_type() {
    dpkg-architecture -a "$1" -qDEB_HOST_GNU_TYPE 2>/dev/null  # not the compiler's, it warns
}

# for_arch ARCH COMMAND...: runs a Debian packaging tool for ARCH, with that ARCH's compiler.
for_arch() {
    local arch=$1
    shift
    CC=$(gnu_type "$arch")-gcc dpkg-architecture -a "$arch" -c "$@"
}

# build_flags ARCH NAME: Debian's build flags (hardening, as every Debian package has) for ARCH.
build_flags() {
    for_arch "$1" dpkg-buildflags --get "$2"
}

# build_programs PRESET ARCH: configures with Debian's build flags and builds the three programs
# and the sound set.
build_programs() {
    local preset=$1 arch=$2
    cmake --preset "$preset" >/dev/null \
        -DCMAKE_CXX_FLAGS="$(build_flags "$arch" CPPFLAGS) $(build_flags "$arch" CXXFLAGS)" \
        -DCMAKE_EXE_LINKER_FLAGS="$(build_flags "$arch" LDFLAGS)"
    cmake --build "build/$preset" -j "$jobs" --target gloomhall gloomhall-window gloomhall-headless \
        gloomhall_sounds
}

# stage_tree BUILD_DIR ARCH STAGE: the installed tree of the package, as Debian wants it:
# stripped programs, compressed manual pages and changelog, the copyright file.
stage_tree() {
    local build=$1 arch=$2 stage=$3
    rm -rf "$stage" && mkdir -p "$stage"
    DESTDIR="$PWD/$stage" cmake --install "$build" --prefix /usr >/dev/null
    for program in "$stage"/usr/games/*; do
        "$(gnu_type "$arch")-strip" --strip-unneeded --remove-section=.comment --remove-section=.note "$program"
    done
    gzip -9n "$stage"/usr/share/man/man*/*
    local doc=$stage/usr/share/doc/gloomhall
    mkdir -p "$doc"
    cp packaging/copyright "$doc/copyright"
    sed -e "s/@VERSION@/$version/" -e "s/@MAINTAINER@/$maintainer/" \
        -e "s/@DATE@/$(git log -1 --format=%aD HEAD)/" packaging/changelog.in |
        gzip -9n >"$doc/changelog.gz"
}

# shared_library_depends PACKAGING_DIR ARCH: the Depends line dpkg-shlibdeps works out from the
# shared libraries of the programs in PACKAGING_DIR/debian/gloomhall, the folder where it looks
# for a package's tree (with debian/control beside it).
shared_library_depends() {
    local packaging=$1 arch=$2
    printf 'Source: gloomhall\n\nPackage: gloomhall\nArchitecture: any\n' >"$packaging/debian/control"
    (cd "$packaging" && for_arch "$arch" dpkg-shlibdeps -O debian/gloomhall/usr/games/*) |
        sed -n 's/^shlibs:Depends=//p'
}

# make_deb PRESET ARCH
make_deb() {
    local preset=$1 arch=$2
    echo "== package: gloomhall_${version}_$arch.deb"
    build_programs "$preset" "$arch"
    local packaging=build/$preset/deb
    local stage=$packaging/debian/gloomhall
    stage_tree "build/$preset" "$arch" "$stage"
    mkdir -p "$stage/DEBIAN"  # dpkg-shlibdeps knows the package's root by it
    local depends
    depends=$(shared_library_depends "$packaging" "$arch")
    [ -n "$depends" ] || { echo "FAIL: dpkg-shlibdeps found no dependency for $arch" >&2; exit 1; }
    (cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
    sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@MAINTAINER@/$maintainer/" \
        -e "s/@INSTALLED_SIZE@/$(du -sk --exclude=DEBIAN "$stage" | cut -f1)/" \
        -e "s/@DEPENDS@/$depends/" packaging/control.in >"$stage/DEBIAN/control"
    dpkg-deb --root-owner-group -Zxz --build "$stage" "$dist/gloomhall_${version}_$arch.deb" >/dev/null
}

make_windows_zip() {
    local build=build/windows name=gloomhall-$version-windows-x64
    echo "== package: $name.zip"
    # Brought up to date (nothing to do after scripts/test-windows.sh); the build runs the sound
    # generator under wine.
    source scripts/test-windows-wine.sh
    trap stop_wine EXIT
    start_wine
    cmake --preset windows >/dev/null
    cmake --build --preset windows -j "$jobs" --target gloomhall gloomhall-headless gloomhall_sounds
    stop_wine
    trap - EXIT
    local stage=$build/zip-root
    rm -rf "$stage" && mkdir -p "$stage/$name/Audio"
    cp "$build/src/platform/win32/gloomhall.exe" "$build/src/platform/script/gloomhall-headless.exe" \
        "$stage/$name/"
    x86_64-w64-mingw32-strip "$stage/$name"/*.exe
    cp "$build"/Audio/*.wav "$stage/$name/Audio/"
    sed -e "s/@VERSION@/$version/" -e 's/$/\r/' packaging/README-windows.txt >"$stage/$name/README.txt"
    rm -f "$dist/$name.zip"
    (cd "$stage" && zip -qrX "$OLDPWD/$dist/$name.zip" "$name")
}

make_web_zip() {
    local name=gloomhall-$version-web
    echo "== package: $name.zip"
    cmake --preset web >/dev/null
    cmake --build --preset web -j "$jobs"
    [ -f "$web_folder/index.html" ] ||
        { echo "FAIL: the web build made no $web_folder/index.html" >&2; exit 1; }
    local stage=build/web/zip-root
    rm -rf "${stage:?}/$name" "$dist/$name.zip"
    mkdir -p "$stage"
    cp -r "$web_folder" "$stage/$name"
    (cd "$stage" && zip -qrX "$OLDPWD/$dist/$name.zip" "$name")
}

make_source_tarball() {
    local name=gloomhall-$version
    echo "== package: $name.tar.gz (the commit HEAD)"
    [ -z "$(git status --porcelain --untracked-files=no)" ] ||
        echo "note: uncommitted changes are not in the source tarball, which is made from HEAD"
    git archive --format=tar --prefix="$name/" HEAD | gzip -9n >"$dist/$name.tar.gz"
}

cmake --preset deb-amd64 >/dev/null
version=$(project_version build/deb-amd64)
[ -n "$version" ] || { echo "FAIL: no project version in build/deb-amd64" >&2; exit 1; }

make_deb deb-amd64 amd64
make_deb arm64 arm64
make_windows_zip
make_web_zip
make_source_tarball
echo "== package: made in $dist/"
ls -l "$dist"
