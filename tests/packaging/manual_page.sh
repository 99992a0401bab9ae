#!/usr/bin/env bash
# The manual page formats without a warning from man or groff, read as lintian reads it.
# Argument: the page's source.
set -euo pipefail
warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$1" 2>&1 >/dev/null)" || {
    echo "FAIL: man could not format $1: $warnings" >&2
    exit 1
}
[[ -z "$warnings" ]] || { echo "FAIL: $1: $warnings" >&2; exit 1; }
echo "$(basename "$1"): formats without warnings"
