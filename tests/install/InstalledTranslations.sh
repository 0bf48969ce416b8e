#!/usr/bin/env bash
# Usage: InstalledTranslations.sh BUILD_DIR — installs the build under a fresh prefix and plays
# the installed game in German: it finds its catalogues there, whatever the prefix.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for language in $(grep -v '^#' "$(dirname "$0")/../../po/LINGUAS"); do
  test -f "$prefix/share/locale/$language/LC_MESSAGES/gridlet.mo" || {
    echo "not installed: $language catalogue"
    exit 1
  }
done
grep -q '^Comment\[de\]=' "$prefix/share/applications/org.gridlet.Gridlet.desktop" || {
  echo "the installed desktop entry has no German comment"
  exit 1
}
grep -q 'xml:lang="ja"' "$prefix/share/metainfo/org.gridlet.Gridlet.metainfo.xml" || {
  echo "the installed metainfo has no Japanese summary"
  exit 1
}
env -i HOME="$prefix" XDG_CACHE_HOME="$prefix/cache" LANG=de_DE.UTF-8 \
  "$prefix/bin/gridlet" --headless --data-dir "$prefix/data" --frames 30 \
  --dump-scene "$prefix/scene.json" 2>"$prefix/stderr.txt" || {
  cat "$prefix/stderr.txt"
  exit 1
}
grep -q '"text": *"Spielen"' "$prefix/scene.json" || {
  echo "the installed game did not speak German"
  exit 1
}
echo "installed catalogues found"
