#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, but only those missing:
# everything the whole test command needs comes from this one list, in one apt round.
set -euo pipefail

# dpkg-dev: CPack's .deb takes the libraries the program links from its dpkg-shlibdeps.
# qt6-translations-l10n: Qt's own texts in Dutch. libxcb-randr0-dev: the screen's size is
# read before Qt starts.
packages=(
  cmake g++ make pkgconf dpkg-dev
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-l10n-tools qt6-translations-l10n
  # the tests hand input and screen changes to Qt as the window system does
  qt6-base-private-dev
  libgl-dev libxcb1-dev libxcb-randr0-dev libxkbcommon-dev libxkbcommon-x11-dev xkb-data
  fonts-liberation2 fonts-comic-neue fonts-adf-baskervald
  xvfb xauth openbox xdotool x11-utils x11-xkb-utils
  locales
  # the checks: fuzzing with clang, the package and its desktop files, the gallery
  clang libclang-rt-dev
  desktop-file-utils appstream lintian file wmctrl x11-xserver-utils optipng faketime
  # the record on real network shares: sshfs (FUSE) to an sshd of the check's own, and
  # Debian's samba mounted through the kernel's CIFS client or smbnetfs (FUSE); pmccabe
  # measures the complexity of every function of src/
  openssh-server openssh-client sshfs fuse3 samba smbnetfs cifs-utils pmccabe
  # the teacher's overview in a real browser: headless rendering, PDF pages, the desktop's
  # browser started from the teacher's menu entry
  chromium poppler-utils xdg-utils libgtk-3-bin python3
  # the teacher's CSV file as a spreadsheet reads it
  libreoffice-calc-nogui
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
