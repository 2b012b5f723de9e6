#!/bin/sh
# The monkey on the trap game: it must fail, write the failing play out,
# and shorten it to a few steps that the runner replays to the same fault.
# usage: shortening.sh MONKEY RUNNER TRAP OUT_DIR [STEP_TIMEOUT]
monkey=$1 runner=$2 trap=$3 out=$4/$trap step_timeout=${5:-20}
rm -rf "$out" && mkdir -p "$out" || exit 1
fail() { cat "$out/log"; echo "FAILED: $*"; exit 1; }

ZEPO_TRAP=$trap "$monkey" --seed 7 --budget 60 --step-timeout "$step_timeout" --runner "$runner" --out "$out" >"$out/log" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "the monkey gave status $status, not 1"
whole=$(sed -n 's/^monkey: the whole play: //p' "$out/log")
short=$(sed -n 's/^monkey: replay with [^ ]* //p' "$out/log")
[ -f "$whole" ] || fail "no whole play written"
[ -f "$short" ] || fail "no shortened play written"

# The trap needs two presses of "arme", 600 ms and "déclenche": a few steps.
steps=$(grep -cv '^#' "$short")
all=$(grep -cv '^#' "$whole")
[ "$steps" -le 6 ] || fail "shortened to $steps steps only"
[ "$steps" -lt "$all" ] || [ "$all" -le 4 ] || fail "not shorter than the whole play ($all steps)"

# The shortened play replays the fault in the runner (the monkey shortens
# only a whole play that does).
ZEPO_TRAP=$trap timeout $((step_timeout * 2)) "$runner" "$short" >"$out/replay.log" 2>&1
[ $? -ne 0 ] || fail "$short replays without the fault"
# Without the fault the same steps pass.
ZEPO_TRAP=none timeout $((step_timeout * 2)) "$runner" "$short" >"$out/clean.log" 2>&1 || fail "the shortened play fails without the trap"
cat "$out/log"
echo "shortened from $all to $steps steps:"
cat "$short"
