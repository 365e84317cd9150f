#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the real test hosts need,
# and beside them the i386 libraries the 32-bit build links (multiarch).
# Idempotent: the i386 architecture is added once and only missing packages
# are installed.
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

# The 32-bit build's libraries (libc6-dbg for valgrind on 32-bit programs). Headers without an architecture (LV2,
# LADSPA) come from the packages above. Installing these moves the matching
# amd64 libraries to the same versions; nothing is removed.
packages_i386=(
  libgtk2.0-dev libcairo2-dev libjack-jackd2-dev libsndfile1-dev libx11-dev
  libexpat1-dev libc6-dbg
)
for p in "${packages_i386[@]}"; do
  packages+=("$p:i386")
done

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
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
