#!/usr/bin/env bash
# Refreshes the translation sources from the code and the forms (lupdate keeps
# the existing translations). Translate what it marks unfinished afterwards.
# Usage: update-translations.sh [TS]   (TS: another .ts to refresh in place of
# the tool's, as the translations test does with a copy)
# LUPDATE may name the lupdate to run; otherwise Qt 6's is taken, since a plain
# lupdate on PATH can be Qt 5's (qtchooser).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
ts="$(realpath -m "${1:-$root/resources/translations/zt4qinterface_fr.ts}")"
lupdate="${LUPDATE:-}"
if [ -z "$lupdate" ]; then
    bins="$(qtpaths6 --query QT_HOST_BINS 2>/dev/null || echo /usr/lib/qt6/bin)"
    lupdate="$bins/lupdate"
    [ -x "$lupdate" ] || lupdate=lupdate
fi
cd "$root"
dirs=()
for d in app device forms mainwindow editors presets mapping update; do
    [ -d "$d" ] && dirs+=("$d")
done
"$lupdate" -silent -I . -locations none -no-obsolete "${dirs[@]}" -ts "$ts"
