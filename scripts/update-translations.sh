#!/usr/bin/env bash
# Refreshes the translation sources from the code and the forms (lupdate keeps
# the existing translations). Translate what it marks unfinished afterwards.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
lupdate="$(command -v lupdate 2>/dev/null || echo /usr/lib/qt6/bin/lupdate)"
cd "$root"
dirs=()
for d in app device forms mainwindow editors presets mapping update; do
    [ -d "$d" ] && dirs+=("$d")
done
"$lupdate" -silent -I . -locations none -no-obsolete "${dirs[@]}" -ts resources/translations/zt4qinterface_fr.ts
