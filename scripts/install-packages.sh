#!/usr/bin/env bash
# Installs the Debian packages the project needs, and any named on the command line, when missing.
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config
          qt6-base-dev qt6-serialport-dev libgl-dev
          nettle-dev libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xauth fonts-dejavu-core
          # The console's desktop tests: a window manager on Xvfb, monitors set with xrandr, both
          # watched through xcb.
          openbox x11-xserver-utils libxcb1-dev "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    as_root() {
      echo "  su -c 'apt-get update && apt-get install -y --no-install-recommends ${missing[*]}'" >&2
      echo "then run this command again." >&2
    }
    if ! command -v sudo >/dev/null 2>&1; then
      echo "There is no sudo here: install them as root, for example with" >&2
      as_root
      exit 1
    fi
    # Said before sudo asks for a password, which a user who may not use sudo cannot give.
    if ! sudo -n true 2>/dev/null; then
      echo "They are installed with sudo, which asks for your password. If you may not use sudo," >&2
      echo "install them as root instead, for example with" >&2
      as_root
    fi
    sudo="sudo"
  fi
  if ! { $sudo apt-get update &&
         DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"; }; then
    if [ -n "$sudo" ]; then
      echo "They could not be installed with sudo: install them as root, for example with" >&2
      as_root
    fi
    exit 1
  fi
fi
