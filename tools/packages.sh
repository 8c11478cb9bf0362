#!/usr/bin/env bash
# Installs the Debian 12 packages the game, its tests and its tools need,
# only when something is missing. Runs apt-get as root, or through sudo.
set -euo pipefail
PKGS=(build-essential cmake pkg-config git
      libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev libstb-dev nlohmann-json3-dev
      libgtest-dev libgmock-dev libbenchmark-dev libbullet-dev
      xvfb xauth libgl1-mesa-dri libegl-mesa0 mesa-utils fonts-dejavu-core python3)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
echo "installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
