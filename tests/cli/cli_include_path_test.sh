#!/usr/bin/env bash
# glyphoria-cli stands on the public library alone. With the include path its sources are
# compiled with, an engine, picture, io or library header cannot be included (the compiler finds
# none), while <glyphoria/glyphoria.hpp> can; and no source of cli/ reaches out of its folder by a
# relative path instead.
# Usage: cli_include_path_test.sh CXX SOURCE_DIR INCLUDE_DIRS (a ;-separated list)
set -euo pipefail
compiler=$1 source=$2
IFS=';' read -ra dirs <<<"$3"
flags=(-std=c++20 -fsyntax-only)
for dir in "${dirs[@]}"; do flags+=("-I$dir"); done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo '#include "glyphoria/glyphoria.hpp"' >"$work/public.cpp"
"$compiler" "${flags[@]}" "$work/public.cpp" || { echo "the public header does not compile"; exit 1; }
for header in engine/converter.h picture/picture_loader.h io/atomic_file.h \
  library/conversion_settings.h common/gbk_codec.h; do
  echo "#include \"$header\"" >"$work/probe.cpp"
  if "$compiler" "${flags[@]}" "$work/probe.cpp" 2>"$work/errors"; then
    echo "cli/ can include $header"; exit 1
  fi
  grep -q "No such file" "$work/errors" || { cat "$work/errors"; exit 1; }
done
if grep -n '#include *"\.\./' "$source"/cli/*.cpp "$source"/cli/*.h; then
  echo "a source of cli/ includes a header outside its folder by a relative path"; exit 1
fi
echo "cli/ reaches the public headers only"
