#!/usr/bin/env bash
# Installs what is missing, builds, and converts the bundled sample picture: in the desktop
# program when a display is present, otherwise on this terminal with glyphoria-cli.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh

sample=samples/sample.bmp
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/glyphoria ]; then
  exec build/glyphoria "$sample"
fi
# All 16 colours; the printable ASCII characters followed by the block, triangle and shape set.
charset='0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!@#$%^&*()[]{}<>_/\|-+="'"'"'`~,.:;?█◢◣◥◤▏▎▍▌▋▊▉▇▆▅▄▃▂▁▕▲▼◆●★▔'
out=$(mktemp -d)
exec build/glyphoria-cli --quiet --print --colors 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15 \
  --charset "$charset" --ans "$out/ascii.ans" --bmp "$out/ascii.bmp" "$sample"
