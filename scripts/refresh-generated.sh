#!/usr/bin/env bash
# Rewrites what is made from the option table: the manual page and the shell completions in
# cli/share, and the option list in include/glyphoria/glyphoria.h. Run it after adding or
# changing an option (build/ must exist); the tests fail while any of these is stale.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target glyphoria-cli-share >/dev/null
share=build/glyphoria-cli-share
"$share" man >cli/share/glyphoria-cli.1
for shell in bash zsh fish; do "$share" "$shell" >"cli/share/glyphoria-cli.$shell"; done
# The list stands between the line that introduces it and the line of examples after it.
header=include/glyphoria/glyphoria.h
"$share" c-options >build/c-options.txt
awk -v list=build/c-options.txt '
  skipping && /^ \* for example/ { skipping = 0 }
  !skipping { print }
  /glyphoria-cli --help shows them:$/ { while ((getline line < list) > 0) print line; skipping = 1 }
' "$header" >build/glyphoria.h.new
mv build/glyphoria.h.new "$header"
echo "refreshed cli/share and the option list of $header"
