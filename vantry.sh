#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Set-up, build and run in one step, on Debian 12.
#   ./vantry.sh run              install what is missing, build, start narcissism-app
#   ./vantry.sh test             install what is missing, build, run the whole test suite
#   ./vantry.sh test --sanitize  the same with AddressSanitizer and UBSan, in build-sanitize/
#   ./vantry.sh test --sanitize=thread
#                                the same with ThreadSanitizer, in build-tsan/
#   ./vantry.sh package          install what is missing, build the library alone in build-package/
#                                and make the Debian package build-package/vantry_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")"

packages=(g++ make cmake pkg-config libgtest-dev libbenchmark-dev libsdl2-dev qt6-base-dev libxcb1-dev fonts-dejavu-core fonts-dejavu-extra
          libqt6svg6 libgstreamer1.0-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
          xvfb xauth xdotool xclip x11-utils openbox wmctrl imagemagick python3 pulseaudio pulseaudio-utils)

install_missing() {
    local missing=() p
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() {  # build DIR [CMAKE-OPTION...]
    local dir=$1; shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@"
    cmake --build "$dir" -j "$(nproc)"
}

command=${1:-}
case $command in
run)
    install_missing
    build build
    exec ./build/narcissism-app
    ;;
test)
    install_missing
    case ${2:-} in
    --sanitize | --sanitize=address)
        dir=build-sanitize
        build "$dir" -DVANTRY_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
        ;;
    --sanitize=thread)
        dir=build-tsan
        build "$dir" -DVANTRY_SANITIZE=thread -DCMAKE_BUILD_TYPE=RelWithDebInfo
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
    install_missing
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
