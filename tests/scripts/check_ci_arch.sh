#!/usr/bin/env bash
# .ci/run names the build whose tests ran: scripts/test chooses it once, after the setup, so that on
# a fresh machine whose setup installs the 32-bit Wine the first run already tests the i686 build.
# Runs a copy of .ci/run, scripts/test, scripts/build and scripts/wine-env over stand-ins: a setup
# that "installs" the 32-bit Wine (makes the stand-in Wine answer), and a cmake, Wine session,
# ctest and sample run that do nothing.
#   check_ci_arch.sh <source root>
set -uo pipefail
root=$1
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
failures=0

# <what the setup does to the 32-bit Wine> <the build both lines must name>
CASES=(
    "installs i686"
    "fails x86_64"
)
for entry in "${CASES[@]}"; do
    read -r setup expected <<< "$entry"
    rm -rf "${copy:?}"/* && mkdir -p "$copy/.ci" "$copy/scripts" "$copy/bin"
    cp "$root/.ci/run" "$copy/.ci/run"
    cp "$root/scripts/test" "$root/scripts/build" "$root/scripts/timed" "$root/scripts/wine-env" "$copy/scripts/"
    flag=$copy/wine32-installed
    if [ "$setup" = installs ]; then
        printf '#!/usr/bin/env bash\ntouch "%s"\n' "$flag" > "$copy/scripts/setup"
    else
        printf '#!/usr/bin/env bash\nexit 0\n' > "$copy/scripts/setup"
    fi
    printf '#!/usr/bin/env bash\n[ -f "%s" ]\n' "$flag" > "$copy/bin/wine32"
    for stub in scripts/wine-session scripts/run bin/ctest bin/cmake; do
        printf '#!/usr/bin/env bash\nexit 0\n' > "$copy/$stub"
    done
    # Run as the setup's root, whoever runs the test.
    printf '#!/usr/bin/env bash\n[ "${1:-}" = -u ] && echo 0 || exec /usr/bin/id "$@"\n' > "$copy/bin/id"
    chmod +x "$copy"/scripts/* "$copy"/bin/* "$copy/.ci/run"
    output=$(env -u TAVLEN_TEST_ARCH -u TAVLEN_BUILD -u TAVLEN_SETUP_DONE -u TAVLEN_TESTED -u TAVLEN_TIMES \
                 -u WINEPREFIX -u TAVLEN_WINE -u TAVLEN_WINESERVER \
                 PATH="$copy/bin:$PATH" TAVLEN_WINE32="$copy/bin/wine32" timeout 120 bash "$copy/.ci/run" 2>&1)
    code=$?
    tested=$(sed -n 's/^\[test\] running the tests of the \([a-z0-9_]*\) build.*/\1/p' <<< "$output")
    reported=$(sed -n 's/^\[ci\] tests ran on the \([a-z0-9_]*\) build$/\1/p' <<< "$output")
    if [ "$code" -ne 0 ] || [ "$tested" != "$expected" ] || [ "$reported" != "$expected" ]; then
        echo "FAILED: a setup that $setup the 32-bit Wine: exit $code, [test] '$tested', [ci] '$reported', expected '$expected'"
        echo "$output" | sed 's/^/    /'
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] && echo "the tested and the reported build agree in every case"
exit $(( failures > 0 ))
