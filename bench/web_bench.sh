#!/usr/bin/env bash
# The web page's figures in headless Chromium (web_bench.mjs): the page's download size, the time
# from loading to ready, the first conversion after loading, and the live preview (from an edit
# to its art on screen) for an 800 x 600 photograph with all 16 colours and 更多色块. The
# photograph is scikit-image's coffee.png (the quality benchmark's set) made 800 x 600.
#
#   bench/web_bench.sh [--screenshot PNG]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=bench/require_tools.sh
source bench/require_tools.sh
require_installed convert chromium node
scripts/web.sh --build >/dev/null 2>&1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fetch_photographs "$work"
convert "$work/skimage/usr/lib/python3/dist-packages/skimage/data/coffee.png" \
  -resize '800x600!' "$work/coffee-800x600.png"
echo "processors: $(nproc), load before: $(cut -d' ' -f1-3 /proc/loadavg)"
CHROMIUM="${CHROMIUM:-$(command -v chromium)}" node bench/web_bench.mjs build-web/site "$work/coffee-800x600.png" "$@"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
