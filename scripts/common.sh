# Shared by ./run and ./test: install what is missing, then configure and build one preset.
set -euo pipefail

QRVN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# What building and starting the program needs (./run).
QRVN_RUN_PACKAGES=(build-essential cmake ninja-build pkg-config ccache lld qt6-base-dev qt6-svg-dev qt6-multimedia-dev qt6-charts-dev
                   libcurl4-openssl-dev libgl-dev nettle-dev libgmp-dev libpng-dev)
# And what the tests, the benchmarks, the fuzz targets and the format check need besides (./test).
QRVN_PACKAGES=("${QRVN_RUN_PACKAGES[@]}" qt6-tools-dev libbenchmark-dev python3-aiosmtpd openssl xvfb clang
               clang-format locales)

# qrvn_install_missing [PACKAGE...]: installs those of the packages (default: all of QRVN_PACKAGES)
# that are not installed yet.
qrvn_install_missing() {
    local wanted=("$@")
    [ ${#wanted[@]} -eq 0 ] && wanted=("${QRVN_PACKAGES[@]}")
    local missing=()
    for p in "${wanted[@]}"; do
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

# qrvn_configure PRESET: configures the preset once.
qrvn_configure() {
    cd "$QRVN_ROOT"
    if [ ! -f "build/$1/build.ninja" ]; then
        cmake --preset "$1" >/dev/null
    fi
}

# qrvn_build PRESET [TARGET...]: configures once, then builds the targets (default: the preset's).
qrvn_build() {
    local preset=$1
    shift
    qrvn_configure "$preset"
    if [ $# -gt 0 ]; then
        cmake --build --preset "$preset" --target "$@"
    else
        cmake --build --preset "$preset"
    fi
}
