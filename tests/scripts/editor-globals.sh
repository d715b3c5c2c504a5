#!/bin/sh
# The editor's long-lived objects are made in one order and go in its
# reverse only when one unit defines them all: every one of them is defined
# exactly once in the libraries the editor links, and all by the same
# object file. Usage: editor-globals.sh ARCHIVE...
set -eu
names="CurrentDir MouseTrack StageDoc EditConfig PrjOption GValInfo WorldMapDoc WndManager AppFrame thLoad Stage
WorldMap CommonPalette SystemData Database BmpCharaExcSheets GraphicSheets AnimeSample BgmPlayer SoundPreview"
defs=$(nm -C -A --defined-only "$@" 2>/dev/null | sed -n 's/^\([^ ]*\):[0-9a-f]* [BDbd] \([A-Za-z]*\)\(\[abi:cxx11\]\)\{0,1\}$/\2 \1/p')
units=""
for n in $names; do
    where=$(printf '%s\n' "$defs" | awk -v n="$n" '$1 == n { print $2 }')
    count=$(printf '%s' "$where" | grep -c . || true)
    [ "$count" -eq 1 ] || { echo "editor-globals: $n is defined $count times: $where" >&2; exit 1; }
    units="$units
$where"
done
distinct=$(printf '%s\n' "$units" | grep . | sort -u)
[ "$(printf '%s\n' "$distinct" | wc -l)" -eq 1 ] || { echo "editor-globals: defined in several units:
$distinct" >&2; exit 1; }
echo "editor-globals: all in $distinct"
