#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Set-up, build and run in one step, on Debian 12 or 13.
#   ./vantry.sh run              install what is missing, build, start narcissism-app
#   ./vantry.sh test             install what is missing, build, run the whole test suite
#   ./vantry.sh test --sanitize  the same with AddressSanitizer and UBSan, in build-sanitize/
#   ./vantry.sh test --sanitize=thread
#                                the same with ThreadSanitizer, in build-tsan/
#                                (both with the checks of which thread touches what)
#   ./vantry.sh package          install what is missing, build the library alone in build-package/
#                                and make the Debian package build-package/vantry_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")"

# A|B: A where the release has it, else B (Debian 13 moved Qt's SVG plug-in out of libqt6svg6,
# and has pkg-config from pkgconf only).
packages=(g++ make cmake "pkgconf|pkg-config" libgtest-dev libbenchmark-dev libsdl2-dev libcairo2-dev qt6-base-dev libxcb1-dev libdw-dev libfontconfig-dev
          fonts-dejavu-core fonts-dejavu-extra fonts-urw-base35 fontconfig
          "qt6-svg-plugins|libqt6svg6" libgstreamer1.0-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
          xvfb xauth xdotool xclip x11-utils openbox wmctrl imagemagick python3 pulseaudio pulseaudio-utils
          python3-numpy python3-pil python3-yaml bubblewrap elfutils slurm-wlm munge)
# On x86-64, the compiler for 64-bit ARM, for the test that the plain library code builds there.
[ "$(dpkg --print-architecture)" != amd64 ] || packages+=(g++-aarch64-linux-gnu)
package_packages=(dpkg-dev lintian)  # the package's dependencies are read with dpkg-shlibdeps, and checked

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
known() { [ -n "$(apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: //p' | grep -v '(none)')" ]; }

install_missing() {  # install_missing PACKAGE...
    local missing=() p c choice found
    for p in "$@"; do
        IFS='|' read -r -a choice <<<"$p"
        found=
        for c in "${choice[@]}"; do  # the first that is installed, if none before it is known
            if installed "$c"; then found=1; break; fi
            known "$c" && break
        done
        [ -n "$found" ] || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    local names=()
    for p in "${missing[@]}"; do
        IFS='|' read -r -a choice <<<"$p"
        for c in "${choice[@]}"; do
            if known "$c" || [ "$c" = "${choice[-1]}" ]; then names+=("$c"); break; fi
        done
    done
    echo "Installing: ${names[*]}"
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${names[@]}"
}

build() {  # build DIR [CMAKE-OPTION...]
    local dir=$1; shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@"
    cmake --build "$dir" -j "$(nproc)"
}

command=${1:-}
case $command in
run)
    install_missing "${packages[@]}"
    build build
    exec ./build/narcissism-app
    ;;
test)
    install_missing "${packages[@]}"
    case ${2:-} in
    --sanitize | --sanitize=address)
        dir=build-sanitize
        build "$dir" -DVANTRY_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTRY_THREAD_CHECKS=ON
        ;;
    --sanitize=thread)
        dir=build-tsan
        build "$dir" -DVANTRY_SANITIZE=thread -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTRY_THREAD_CHECKS=ON
        ;;
    '')
        dir=build
        build "$dir"
        ;;
    *)
        echo "usage: $0 test [--sanitize | --sanitize=address | --sanitize=thread]" >&2
        exit 2
        ;;
    esac
    ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
    ;;
package)
    install_missing "${packages[@]}" "${package_packages[@]}"
    build build-package -DVANTRY_PACKAGE=ON
    rm -f build-package/vantry_*.deb
    (cd build-package && cpack -G DEB)
    echo "The package: $(ls build-package/vantry_*.deb)"
    ;;
*)
    echo "usage: $0 run | test [--sanitize[=address|thread]] | package" >&2
    exit 2
    ;;
esac
