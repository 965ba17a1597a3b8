#!/usr/bin/env bash
# Installs, on Debian 12, the packages that building, testing and looking at Tervin need and
# that are missing; installs nothing when all are there.
set -euo pipefail
packages=(cmake g++ make qt6-base-dev qt6-translations-l10n fonts-liberation2 libjpeg62-turbo-dev
          libgtest-dev libbenchmark-dev clang
          libeigen3-dev libgmsh-dev xvfb jwm imagemagick x11-utils xdotool)
packages+=(libtbb-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
