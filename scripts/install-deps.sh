#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the real test hosts need.
# Idempotent: only missing packages are installed.
set -euo pipefail

packages=(
  build-essential cmake pkg-config g++-multilib
  libgtest-dev googletest libbenchmark-dev
  fonts-dejavu-core xauth
  clang libclang-rt-14-dev valgrind
  libcairo2-dev libsndfile1-dev libexpat1-dev libgtk2.0-dev libx11-dev
  libjack-jackd2-dev jackd2 lv2-dev ladspa-sdk
  lilv-utils sordi jalv sox xvfb xdotool qemu-user jq x11-utils
  clang-format clang-tidy
  zam-plugins ardour
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
