#!/usr/bin/env bash
# Lays out a program folder from the build (scripts/layout-dist) and checks that every deliverable
# lies where the programs look for it, and that every module a program or library of the folder
# loads, by import or by name at run time, lies where it is loaded from (or is part of Windows).
#   check_program_folder.sh <source root> <build bin folder> <objdump> <Wine's PE folder name>
set -uo pipefail
root=$1 bin=$2 objdump=$3 wine_pe=$4
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
"$root/scripts/layout-dist" "$bin" "$folder" || { echo "layout-dist failed"; exit 1; }
failures=0
missing() { echo "MISSING: $*"; failures=$((failures + 1)); }

# The fourteen deliverables, each where the programs look for it.
DELIVERABLES=(Tavlen.exe Lingvar.dll Corvane.dll Wexgrid.dll Bundrel.dll Dallow.dll Uplorn.dll Mendrow.exe
              software/Kitharn.exe software/Mendrow.exe software/Ferrix.dll software/Log.dll
              SoftwareCenter/im/PZEncrypt.dll SoftwareCenter/im/PZRecord.dll SoftwareCenter/im/PZLoader.exe)
for file in "${DELIVERABLES[@]}"; do [ -f "$folder/$file" ] || missing "deliverable $file"; done

# Modules loaded by name at run time: <loader> <module, from the loader's folder unless it names one>.
RUNTIME_LOADS=(
    "Tavlen.exe SkinSE.dll" "Tavlen.exe Logrion.dll" "Tavlen.exe Ipcorn.dll" "Tavlen.exe Squeezel.dll"
    "Tavlen.exe k9sdk.dll" "Tavlen.exe Lingvar.dll" "Tavlen.exe Corvane.dll" "Tavlen.exe Marvent.dll"
    "Tavlen.exe SoftwareCenter/kvrn/Tavlen.exe" "Tavlen.exe software/Kitharn.exe"
    "Tavlen.exe SoftwareCenter/im/PZEncrypt.dll" "Tavlen.exe SoftwareCenter/im/PZLoader.exe"
    "SoftwareCenter/kvrn/Tavlen.exe Ipcorn.dll"
    "software/Kitharn.exe Ferrix.dll" "software/Kitharn.exe Mendrow.exe" "software/Kitharn.exe SkinSE.dll"
    "software/Kitharn.exe framework.dll"
    "software/Ferrix.dll Log.dll" "software/Ferrix.dll qvzlib.dll" "software/Ferrix.dll lzma.exe"
    "Uplorn.dll lzma.exe" "Uplorn.dll Mendrow.exe"
)
for entry in "${RUNTIME_LOADS[@]}"; do
    read -r loader module <<< "$entry"
    case $module in
        */*) path=$module ;;
        *) path=$(dirname "$loader")/$module ;;
    esac
    [ -f "$folder/$path" ] || missing "$path, which $loader loads"
done

# Imports: beside the importer, or one of Windows' own modules (Wine's, for this architecture).
declare -A system_modules
for dir in /usr/lib/*/wine/"$wine_pe"; do
    [ -d "$dir" ] || continue
    for module in "$dir"/*; do system_modules[$(basename "${module,,}")]=1; done
done
[ ${#system_modules[@]} -gt 0 ] || { echo "no Wine modules for $wine_pe on this machine"; exit 1; }
while IFS= read -r -d '' file; do
    dir=$(dirname "$file")
    for import in $("$objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
        [ -n "${system_modules[${import,,}]:-}" ] && continue
        [ -n "$(find "$dir" -maxdepth 1 -iname "$import" -print -quit)" ] && continue
        missing "$import, imported by ${file#$folder/}"
    done
done < <(find "$folder" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)

[ $failures -eq 0 ] && echo "program folder complete" || exit 1
