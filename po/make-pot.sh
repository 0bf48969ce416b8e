#!/usr/bin/env bash
# Usage: po/make-pot.sh OUTPUT.pot — every text to translate: the game's Tr("…") and
# TrNoop("…"), the .desktop file's and the metainfo's.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$root"
git ls-files 'src/gridlet/*.cpp' 'src/gridlet/*.h' src/main.cpp >"$work/sources"
xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=Tr --keyword=TrNoop \
  --add-comments=Translators: --package-name=gridlet --no-location --sort-output \
  --files-from="$work/sources" -o "$work/code.pot"
xgettext --from-code=UTF-8 --language=Desktop --keyword= --keyword=GenericName \
  --keyword=Comment --keyword=Keywords --no-location -o "$work/desktop.pot" \
  data/org.gridlet.Gridlet.desktop.in
xgettext --from-code=UTF-8 --its=/usr/share/gettext/its/metainfo.its --no-location \
  -o "$work/metainfo.pot" data/org.gridlet.Gridlet.metainfo.xml.in
msgcat --use-first --sort-output "$work/code.pot" "$work/desktop.pot" "$work/metainfo.pot" -o "$out"
