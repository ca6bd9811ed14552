# Shared by ./run and ./test: install what is missing, then configure and build one preset.
set -euo pipefail

QRVN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QRVN_PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-svg-dev qt6-multimedia-dev qt6-tools-dev
               libbenchmark-dev libcurl4-openssl-dev xvfb clang libgl-dev)

qrvn_install_missing() {
    local missing=()
    for p in "${QRVN_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-upgrade "${missing[@]}"
}

qrvn_build() {
    local preset=$1
    cd "$QRVN_ROOT"
    if [ ! -f "build/$preset/build.ninja" ]; then
        cmake --preset "$preset" >/dev/null
    fi
    cmake --build --preset "$preset"
}
