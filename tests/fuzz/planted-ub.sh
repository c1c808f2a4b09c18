#!/usr/bin/env bash
# The fuzz stage fails on undefined behaviour that does not crash: the planted target on its
# planted input must fail the stage, and on a harmless input (the control) must pass it.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
log=$(mktemp /tmp/vlm-planted.XXXXXX)
trap 'rm -f "$log"' EXIT
# Halting is off, as it would be for code built to recover: the stage must see the report itself.
run() { UBSAN_OPTIONS=halt_on_error=0:print_stacktrace=1 VLM_FUZZ_ONLY='^fuzz_planted_ub$' VLM_FUZZ_INPUT="$root/fuzz/planted/$1" "$root/scripts/fuzz" >"$log" 2>&1; }

if ! run negative.bin; then
  cat "$log"
  echo "planted-ub: the stage failed on a harmless input" >&2
  exit 1
fi
if run int_min.bin; then
  cat "$log"
  echo "planted-ub: the stage passed an input with undefined behaviour" >&2
  exit 1
fi
if ! grep -q "runtime error:" "$log" || ! grep -q "fuzz stage failed: fuzz_planted_ub" "$log"; then
  cat "$log"
  echo "planted-ub: the stage failed without the report it was planted for" >&2
  exit 1
fi
# With the stage's own options the report stops the process; the stage fails that way too.
if VLM_FUZZ_ONLY='^fuzz_planted_ub$' VLM_FUZZ_INPUT="$root/fuzz/planted/int_min.bin" "$root/scripts/fuzz" >"$log" 2>&1 ||
  ! grep -q "fuzz_planted_ub found a failure" "$log"; then
  cat "$log"
  echo "planted-ub: the stage did not fail on undefined behaviour that stops the process" >&2
  exit 1
fi
echo "planted-ub: the fuzz stage fails on planted undefined behaviour and passes its control"
