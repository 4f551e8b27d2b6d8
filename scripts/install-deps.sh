#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds and tests with, only those missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git python3
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libpugixml-dev libssl-dev libcurl4-openssl-dev libcli11-dev
  libsqlite3-dev libpq-dev libboost-dev libfontconfig-dev fonts-dejavu-core
  libnotify-dev  # reminders on the desktop
  libqrencode-dev libzbar-dev libpng-dev libjpeg-dev  # players' codes: drawn, read from camera frames and pictures
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool imagemagick tesseract-ocr tesseract-ocr-eng
  postgresql wrk clang clang-format
  vorbis-tools  # oggenc, which tools/make_sounds.py encodes the sounds with
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
