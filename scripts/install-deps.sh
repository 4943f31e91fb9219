#!/usr/bin/env bash
# Installs what building, running and testing Velmora needs on Debian, and nothing that is
# already there.
set -euo pipefail
packages=(
  g++ cmake make ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libx11-dev
  fonts-liberation
  xvfb xdotool imagemagick x11-utils xclip wmctrl openbox
  clang libclang-rt-14-dev
  libyaml-cpp-dev libssl-dev python3 python3-yaml
  librsvg2-bin dpkg-dev lintian desktop-file-utils appstream shared-mime-info file man-db
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
sudo=""
[[ $(id -u) -ne 0 ]] && sudo=sudo
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
