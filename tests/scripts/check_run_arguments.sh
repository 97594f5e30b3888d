#!/usr/bin/env bash
# scripts/run refuses a bad --seconds with its usage line and exit code 2 before it starts
# anything, and takes a good one. It runs from a copy beside a stub wine-env, the first script it
# reads after its arguments: the stub ends it with exit code 99, so a value taken goes no further.
#   check_run_arguments.sh <source root>
set -uo pipefail
root=$1
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
mkdir "$copy/scripts"
cp "$root/scripts/run" "$copy/scripts/run"
printf 'echo "arguments taken" >&2\nexit 99\n' > "$copy/scripts/wine-env"
failures=0

# <expected exit code> <arguments...>: 2 is refused with the usage line, 99 is taken.
CASES=(
    "2 --seconds"
    "2 --seconds abc"
    "2 --seconds -1"
    "2 --seconds 1.5"
    "2 --seconds 0"
    "2 --seconds 000"
    "2 --seconds 18446744073709551615"
    "2 --seconds 9223372036854775808"
    "2 --seconds 99999999999999999999999"
    "2 --seconds 1000000000000000000"
    "2 --minutes 5"
    "99 --seconds 5"
    "99 --seconds 007"
    "99 --seconds 86400"
    "99 --seconds 999999999999999999"
    "99"
)
for entry in "${CASES[@]}"; do
    read -r -a words <<< "$entry"
    expected=${words[0]}
    arguments=("${words[@]:1}")
    errors=$(timeout 60 bash "$copy/scripts/run" "${arguments[@]}" 2>&1 >/dev/null)
    code=$?
    if [ "$code" -ne "$expected" ]; then
        echo "FAILED: scripts/run ${arguments[*]} ended with $code, expected $expected ($errors)"
        failures=$((failures + 1))
    elif [ "$expected" -eq 2 ] && [ "$errors" != "usage: scripts/run [--seconds N]" ]; then
        echo "FAILED: scripts/run ${arguments[*]} said \"$errors\", expected the usage line"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] && echo "all argument cases passed"
exit $(( failures > 0 ))
