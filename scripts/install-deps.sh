#!/usr/bin/env bash
# Installs every Debian package that building, testing and running the app need.
# Idempotent: runs apt-get update only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache git lld
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libfmt-dev
  libcurl4-openssl-dev libcpp-httplib-dev libssl-dev
  libsqlite3-dev
  libpng-dev libjpeg62-turbo-dev
  libsndfile1-dev
  libbox2d-dev
  libglm-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libsdl2-dev
  libfreetype-dev libharfbuzz-dev libfribidi-dev fonts-sil-andika
  xvfb xauth
  libbullet-dev librecast-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libopencv-dev ffmpeg
  espeak-ng
  libzip-dev libzxing-dev libsoundtouch-dev zlib1g-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
