#!/usr/bin/env bash
# Formats the C++ sources of Plugins/, Engine/, Tests/ and Benchmarks/ with the repository's .clang-format, or with
# --check lists the files it would change and fails when there is one. Installs clang-format 19 when it is missing:
# another version lays some lines out differently.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=format
case "${1:-}" in
	"") ;;
	--check) mode=check ;;
	*) echo "Usage: tools/format.sh [--check]" >&2; exit 2 ;;
esac

formatter=clang-format-19
if ! command -v "$formatter" >/dev/null; then
	echo "Installing: $formatter"
	sudo_cmd=()
	[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
	"${sudo_cmd[@]}" apt-get update -qq
	DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "$formatter"
fi

# A style file the formatter cannot read would otherwise pass every file in the check below.
"$formatter" --style=file --dump-config >/dev/null

# Tracked and new (not ignored) files alike.
list_sources() {
	git ls-files -z --cached --others --exclude-standard -- \
		'Plugins/*.h' 'Plugins/*.cpp' 'Engine/*.h' 'Engine/*.cpp' \
		'Tests/*.h' 'Tests/*.cpp' 'Benchmarks/*.h' 'Benchmarks/*.cpp'
}

if [ "$mode" = format ]; then
	list_sources | xargs -0 -r -n 20 -P "$(nproc)" "$formatter" -i --style=file
	exit 0
fi

# Each job reads its own batch's warnings and writes the names of the files they are about, so that the jobs' output
# never mixes within a line.
changed=$(list_sources | xargs -0 -r -n 20 -P "$(nproc)" sh -c \
	'"$0" --dry-run --style=file "$@" 2>&1 | sed -n "s/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p" | sort -u' \
	"$formatter" | sort)
if [ -n "$changed" ]; then
	echo "$changed"
	echo "$(echo "$changed" | wc -l) files are not formatted: run tools/format.sh" >&2
	exit 1
fi
echo "All files are formatted."
