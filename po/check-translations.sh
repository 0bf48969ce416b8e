#!/usr/bin/env bash
# Usage: po/check-translations.sh WORK_DIR — each catalogue compiles with msgfmt --check and
# translates every text the sources have now (nothing missing, nothing left fuzzy).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$1"
mkdir -p "$work"
"$root/po/make-pot.sh" "$work/gridlet.pot"
status=0
while read -r language; do
  case "$language" in '#'* | '') continue ;; esac
  po="$root/po/$language.po"
  if ! msgfmt --check --check-accelerators=_ -o /dev/null "$po"; then
    echo "$language.po: msgfmt --check fails"
    status=1
  fi
  if ! msgcmp "$po" "$work/gridlet.pot"; then
    echo "$language.po: not every text is translated (msgmerge it with the template, then translate)"
    status=1
  fi
done <"$root/po/LINGUAS"
exit "$status"
