#!/usr/bin/env bash
# stamp_tools.sh ZEMRA-STAMP.EXE LAUNCHER64.EXE LAUNCHER32.EXE: the stamped launchers as the
# tools of another system see them. wrestool (icoutils) extracts the icon file's images again
# and finds the message table, and osslsigncode signs each stamped launcher with a throw-away
# certificate and verifies the signature, as docs/packaging.md shows (code_signing.sh). Quiet
# on success; the first failure says what failed.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
stamp_tool=$1
launchers=("$2" "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "stamp_tools: $*" >&2; exit 1; }

# An icon file of three sizes, made by icoutils from three PNG images.
for size in 16 32 48; do
  convert -size "${size}x${size}" "xc:#2a7ab0" "icon-$size.png"
done
icotool -c -o app.ico icon-16.png icon-32.png icon-48.png

# shellcheck source=code_signing.sh
source "$here/tests/stamp/code_signing.sh"
make_signing_certificate

for launcher in "${launchers[@]}"; do
  [[ -f $launcher ]] || fail "$launcher is missing (the 32-bit one comes from the win32 preset)"
  rm -f app.exe signed.exe extracted.ico
  "$here/scripts/wine-run" "$stamp_tool" "Z:$launcher" app.exe --icon app.ico \
    --version 1.2.3.4 --product-name "Stamp test" >/dev/null || fail "$launcher: not stamped"
  # wrestool writes the group and its images as an icon file, the images where the original
  # has them, then zero bytes of its own: the original's bytes come first, whole.
  wrestool -x --type=14 --name=1 -o extracted.ico app.exe
  cmp -s -n "$(stat -c %s app.ico)" extracted.ico app.ico ||
    fail "$launcher: wrestool extracts other icon images than app.ico's"
  # The message table (one message, "%1") by which Event Viewer shows a service's events: the
  # launcher carries it, and the stamped copy keeps it.
  [[ -n $(wrestool -l --type=11 app.exe) ]] || fail "$launcher: the stamped copy has no message table"
  sign_and_verify app.exe signed.exe "Stamp test" || fail "$launcher: signing the stamped copy"
done
