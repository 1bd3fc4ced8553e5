#!/usr/bin/env bash
# Installs a build into a fresh prefix and plays the installed game headless from another working
# directory, started through a symlink in PATH: it must find its content in ../share/crustline from
# its real path, not in the build tree or the working directory. Then checks the menu entry and icons.
#   install_test.sh CMAKE BUILD_DIR DESKTOP_FILE_VALIDATE RESOURCES_DIR
set -euo pipefail
cmake_command=$1
build=$2
validate=$3
resources=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "install test: $*" >&2; exit 1; }

"$cmake_command" --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log" >&2; fail "the install failed"; }

[ -x "$prefix/bin/crustline" ] || fail "no bin/crustline"
[ -d "$prefix/share/crustline/TextAssets" ] || fail "no content in share/crustline"
[ ! -e "$prefix/bin/resources" ] || fail "content next to the installed binary would hide a broken lookup"
# Exactly the content the game reads: every file of resources/ but the authors' notes.
(cd "$resources" && find . -type f ! -name '*.md' | sort) >"$work/expected.txt"
(cd "$prefix/share/crustline" && find . -type f | sort) >"$work/installed.txt"
diff "$work/expected.txt" "$work/installed.txt" >&2 || fail "share/crustline does not hold exactly the game's content (< missing, > extra)"

# The menu entry, valid for desktops.
desktop="$prefix/share/applications/crustline.desktop"
[ -f "$desktop" ] || fail "no share/applications/crustline.desktop"
[ -x "$validate" ] || fail "desktop-file-validate is missing (scripts/deps installs desktop-file-utils)"
"$validate" "$desktop" || fail "the .desktop entry does not validate"
grep -qx 'Icon=crustline' "$desktop" || fail "the entry does not name the crustline icon"

# Icons: PNGs whose header says the size their folder says.
for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/crustline.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$icon is not a PNG"
  read -r w h < <(od -An -j16 -N8 -tu1 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$icon is ${w}x${h}, not ${size}x${size}"
done

# Started by name through PATH, from a folder with nothing of the game in it.
mkdir -p "$work/path" "$work/elsewhere" "$work/data"
ln -s "$prefix/bin/crustline" "$work/path/crustline"
cd "$work/elsewhere"
PATH="$work/path:$PATH" crustline --headless --frames 30 --data-dir "$work/data" --dump-state "$work/state.json" \
  >"$work/run.log" 2>&1 || { cat "$work/run.log" >&2; fail "the installed game did not run"; }
grep -q '"player"' "$work/state.json" || fail "the installed game did not build its scene"
# A headless run keeps the phone's screen: the whole of it is the game area.
tr -d ' \n' <"$work/state.json" | grep -q '"window":{"size":\[540,960\],"drawable":\[540,960\],"area":\[0,0,540,960\],"bars":false}' \
  || fail "the state's window entry is not the headless 540 x 960 with no bars"

# Without its content the game says where it looked, and fails.
mv "$prefix/share/crustline" "$prefix/share/elsewhere"
status=0
PATH="$work/path:$PATH" crustline --headless --frames 1 --data-dir "$work/data" >"$work/missing.log" 2>&1 || status=$?
[ "$status" = 2 ] || { cat "$work/missing.log" >&2; fail "a game without content exited $status, not 2"; }
grep -q "share/crustline" "$work/missing.log" || fail "the message does not say where the game looked"
echo "install test: passed"
