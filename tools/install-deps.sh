#!/usr/bin/env bash
# Installs, on Debian 12, the packages that building and testing Tervin need and that are
# missing; installs nothing when all are there.
#   tools/install-deps.sh          what building and testing need (build-and-run and build-and-test call this)
#   tools/install-deps.sh --look   that, and the tools for looking at the running program without a
#                                  screen: Xvfb, a window manager, screenshots and simulated input
set -euo pipefail
packages=(cmake g++ make qt6-base-dev qt6-translations-l10n fonts-liberation2 libjpeg62-turbo-dev
          libgtest-dev libgmock-dev libbenchmark-dev clang libeigen3-dev libgmsh-dev)
packages+=(libtbb-dev)
# SVG pictures (Qt SVG); pdftotext reads the report in the tests, pdftoppm shows its page.
packages+=(qt6-svg-dev poppler-utils)
look_packages=(xvfb jwm imagemagick x11-utils xdotool)
case "${1:-}" in
  "") ;;
  --look) packages+=("${look_packages[@]}") ;;
  *) echo "Использование: $0 [--look]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
