#!/usr/bin/env bash
# The program over a driver library that lacks QueryCardInfo: the loader must stop it before
# main runs, as it does when the library is missing. The platform named here does not exist,
# so a program that got as far as main would end on its own no-display line with status 1;
# only the loader's refusal gives 127 with the loader's words.
#
#   check_unbound_query.sh PROGRAM LIBRARY_FOLDER
set -uo pipefail
program=$1 folder=$2
[ -f "$folder/libVELWDM.so" ] || { echo "FAIL: no variant library in $folder"; exit 1; }
nm -D --defined-only "$folder/libVELWDM.so" | grep -qw QueryCardInfo \
    && { echo "FAIL: the variant exports QueryCardInfo"; exit 1; }

out=$(env LD_LIBRARY_PATH="$folder" QT_QPA_PLATFORM=no-such-platform VELWDM_BOARDS=0C71:E000 \
    timeout -s KILL 20 "$program" 2>&1)
status=$?
echo "status $status: $out"
[ "$status" -eq 127 ] || { echo "FAIL: exit status $status, wanted the loader's 127"; exit 1; }
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || { echo "FAIL: more than the loader's one line"; exit 1; }
[[ $out == *"symbol lookup error"*"undefined symbol: QueryCardInfo"* ]] \
    || { echo "FAIL: the loader does not name QueryCardInfo"; exit 1; }
echo "all checks passed"
