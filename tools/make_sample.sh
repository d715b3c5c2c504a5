#!/bin/sh
# Rebuilds the bundled sample project under sample/ from the generators.
# Usage: tools/make_sample.sh [BUILD_DIR]   (BUILD_DIR defaults to build;
# the two C++ tools are built there by scripts/build)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-$root/build}
out=$root/sample

rm -rf "$out"
mkdir -p "$out"
/usr/bin/python3 "$here/sample/make_art.py" "$out"
/usr/bin/python3 "$here/sample/make_sounds.py" "$out"
"$build/tools/zmb_make_sample_records" "$out"

# The Ogg version of each song: rendered through the MIDI player, encoded
# with a fixed stream serial number so that reruns give the same bytes.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for mid in "$out"/bgm/*.mid; do
    name=$(basename "$mid" .mid)
    "$build/tools/zmb_render_midi" "$out" "bgm\\$name.mid" "$tmp/$name.wav"
    oggenc --quiet --serial 17 --quality 1 --resample 32000 --downmix \
        --title "$name" --artist "Zembrintokal Sample" -o "$out/bgm/$name.ogg" "$tmp/$name.wav"
done
# The game player writes its own folders at start-up; they stay empty here.
for d in user_data user_data/story user_data/challenge user_data/free user_data/rpl4 \
         bmp/chara_sp bmp/sword bmp/convert e_data; do
    mkdir -p "$out/$d"
    touch "$out/$d/.keep"
done
