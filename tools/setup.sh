#!/usr/bin/env bash
# Installs what the build and the tests need on a fresh Debian machine; does nothing when everything is present.
set -euo pipefail

packages=(
	build-essential cmake ninja-build ccache pkg-config git python3
	libgtest-dev libgmock-dev libbenchmark-dev
	libssl-dev libcurl4-openssl-dev curl libicu-dev nlohmann-json3-dev libcpp-httplib-dev
	libpng-dev libjpeg-dev zlib1g-dev zip unzip
	python3-clang-14 libclang1-14
)

missing=()
for package in "${packages[@]}"; do
	dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
	echo "Installing: ${missing[*]}"
	sudo_cmd=()
	[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
	"${sudo_cmd[@]}" apt-get update -qq
	DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
