#!/usr/bin/env bash
# Installs the Debian packages needed to build, test and run the program (only those missing).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-serialport-dev libqt6serialport6 libquazip1-qt6-dev libgl-dev
  libgtest-dev libgmock-dev clang-format
  poppler-utils qt6-translations-l10n
)
# qt6-base-dev brings the Network and PrintSupport modules; the print tests read their PDFs back
# with pdftotext (poppler-utils). qt6-translations-l10n holds Qt's own words (buttons, file dialog)
# in the program's languages.
# For looking at the program under a virtual display (optional tools, tests do not need them).
if [ "${VELMOR_WITH_X:-0}" = 1 ]; then packages+=(xvfb xauth xdotool imagemagick); fi
# For the libFuzzer build of tests/fuzz (optional): clang and its sanitizer and fuzzer runtimes,
# which the clang package only recommends.
if [ "${VELMOR_WITH_FUZZ:-0}" = 1 ]; then packages+=(clang libclang-rt-dev); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
