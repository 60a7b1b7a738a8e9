#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running the tool need,
# but only those that are missing (apt-get update runs at most once).
set -euo pipefail
packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
    libgl-dev librtmidi-dev libjack-jackd2-dev libsodium-dev
    qt6-translations-l10n fonts-dejavu-core
    jackd2 xvfb xauth xfonts-base libx11-dev libxcb1-dev libxtst-dev
    x11-apps x11-utils netpbm
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update
    $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
