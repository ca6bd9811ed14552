#!/usr/bin/env bash
# The checks that need more than ./test's time budget, run by .ci/run after ./test:
#  1. qrvn-cli cross-built for Windows (MinGW-w64, preset `windows`) and run under Wine against the
#     Linux build, command by command (the CTest label `wine`);
#  2. the Debian package built from the release tree and installed into a throw-away folder (the
#     CTest label `package`).
# Non-zero on any failure. Uses the debug tree ./test built (it builds what is missing).
source "$(dirname "$0")/common.sh"
# What the Windows cross build, Wine and the package check need besides ./test's packages.
QRVN_EXTRA_PACKAGES=(g++-mingw-w64-x86-64-posix wine wine64 desktop-file-utils dpkg-dev file help2man)
qrvn_install_missing "${QRVN_PACKAGES[@]}" "${QRVN_EXTRA_PACKAGES[@]}"
cd "$QRVN_ROOT"
failed=()
started=$SECONDS
qrvn_build windows || failed+=("Windows cross build")
echo "windows-check: cross build took $((SECONDS - started)) s"
qrvn_build debug qrvn-cli qrvn_tests_cli || failed+=("debug build")
started=$SECONDS
# Wine keeps its prefix (made on the first run, some 20 s) beside the builds.
export WINEPREFIX="$QRVN_ROOT/build/wineprefix" WINEDEBUG=-all
QRVN_WINDOWS_CLI="$QRVN_ROOT/build/windows/src/cli/qrvn-cli.exe" ctest --preset debug -L wine ||
    failed+=("Windows qrvn-cli under Wine")
echo "windows-check: Wine table took $((SECONDS - started)) s"
started=$SECONDS
if qrvn_build release qrvn qrvn-cli hints mailtransport soundplayer balancechart printing qrvn-cli-man &&
    (cd build/release && cpack -G DEB >/dev/null); then
    echo "windows-check: package build took $((SECONDS - started)) s"
    QRVN_PACKAGE_DEB=$(ls -t "$QRVN_ROOT"/build/release/quorvane98_*.deb | head -1) \
        QRVN_RELEASE_CLI="$QRVN_ROOT/build/release/src/cli/qrvn-cli" ctest --preset debug -L package ||
        failed+=("package check")
else
    failed+=("package build")
fi
if [ ${#failed[@]} -gt 0 ]; then
    printf 'FAILED: %s\n' "${failed[@]}" >&2
    exit 1
fi
