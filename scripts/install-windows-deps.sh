#!/usr/bin/env bash
# Installs what running the Windows target on Linux needs, when any of it
# is missing: Wine for 32-bit Windows programs (wine, wine32 of the i386
# architecture, which dpkg is told about first) and the mingw objdump that
# reads the Windows images.  Building the target needs only
# scripts/install-deps.sh.  Uses sudo when not run as root.
set -euo pipefail

packages=(wine wine32:i386 binutils-mingw-w64-i686)

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding the dpkg architecture i386"
  $sudo dpkg --add-architecture i386
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update
# With Wine's recommended libraries, as Debian installs it by default.
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
