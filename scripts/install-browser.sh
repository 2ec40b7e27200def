#!/usr/bin/env bash
# Installs Debian's chromium when it is missing: the report's test loads
# report.html in headless Chromium.  Uses sudo when not run as root.
set -euo pipefail

dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed" && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: chromium"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends chromium
