# Shared by ./run and ./test: install what is missing, then configure and build one preset.
set -euo pipefail

QRVN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QRVN_PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-svg-dev qt6-multimedia-dev qt6-tools-dev
               libbenchmark-dev libcurl4-openssl-dev python3-aiosmtpd openssl xvfb clang libgl-dev locales
               nettle-dev libgmp-dev libpng-dev)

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

# The locale tests read and write numbers under a comma-decimal locale: make sure one exists.
qrvn_comma_locale() {
    local have
    have=$(locale -a 2>/dev/null || true)
    grep -qix 'de_DE\.utf-\?8' <<<"$have" && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Generating the locale de_DE.UTF-8 for the locale tests"
    "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8 >/dev/null 2>&1 ||
        { echo "could not generate de_DE.UTF-8 (localedef failed)" >&2; return 1; }
}

qrvn_build() {
    local preset=$1
    cd "$QRVN_ROOT"
    if [ ! -f "build/$preset/build.ninja" ]; then
        cmake --preset "$preset" >/dev/null
    fi
    cmake --build --preset "$preset"
}
