#!/usr/bin/env bash
# Installs the Debian packages Gridlet needs, when they are missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libfontconfig-dev libsqlite3-dev nlohmann-json3-dev
  fonts-comfortaa fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libx11-dev libxtst-dev sqlite3
  clang libclang-rt-dev clang-format
  openjdk-17-jdk-headless
  gettext locales fonts-noto-cjk
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

# The translation tests run the game as a German and a Japanese player's system has it.
locales_missing=()
for name in de_DE ja_JP; do
  if ! locale -a 2>/dev/null | grep -qix "$name.utf8"; then
    locales_missing+=("$name")
  fi
done
if [ ${#locales_missing[@]} -gt 0 ]; then
  echo "Generating locales: ${locales_missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  for name in "${locales_missing[@]}"; do
    $sudo sed -i "s/^# *\($name.UTF-8 UTF-8\)/\1/" /etc/locale.gen
    grep -q "^$name.UTF-8 UTF-8" /etc/locale.gen || echo "$name.UTF-8 UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
  done
  $sudo locale-gen --keep-existing >/dev/null
fi
