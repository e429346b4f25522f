#!/usr/bin/env bash
# Installs the build into a temporary prefix, builds the C example of docs/library.md against it
# with pkg-config and a C++ program with find_package(Glyphoria), and checks that both give the
# bytes glyphoria-cli gives for the same picture and width.
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

# The C example exactly as the documentation shows it: the first ```c block.
awk '/^```c$/ {inside = 1; next} /^```$/ && inside {exit} inside' "$source/docs/library.md" \
  >"$work/art.c"
pcdir=$(dirname "$(find "$prefix" -name glyphoria.pc)")
libdir=$(dirname "$pcdir")
read -ra flags <<<"$(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags --libs glyphoria)"
cc -std=c99 -Wall -Werror "$work/art.c" "${flags[@]}" -Wl,-rpath,"$libdir" -o "$work/art"

sample="$source/samples/sample.bmp"
"$build/glyphoria-cli" -q -w 80 --no-bmp -o "$work/cli.ans" "$sample"
"$work/art" "$sample" 80 >"$work/library.ans" 2>"$work/library.err"
cmp "$work/cli.ans" "$work/library.ans"
grep -qx "560 x 392 pixels" "$work/library.err"
# A refusal is the library's message, not a crash.
if "$work/art" "$work/missing.bmp" 80 >/dev/null 2>"$work/missing.err"; then exit 1; fi
grep -q "missing.bmp: no such file" "$work/missing.err"

# The C++ interface through the CMake package.
mkdir "$work/cpp"
cat >"$work/cpp/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(art CXX)
find_package(Glyphoria REQUIRED)
add_executable(art art.cpp)
target_compile_features(art PRIVATE cxx_std_17)
target_link_libraries(art PRIVATE Glyphoria::glyphoria)
CMAKE
cat >"$work/cpp/art.cpp" <<'CPP'
#include <glyphoria/glyphoria.hpp>
#include <iostream>
int main(int argc, char** argv) {
    glyphoria::Converter converter;
    if (argc != 2 || !converter.Set("width", "80") || !converter.ConvertFile(argv[1])) {
        std::cerr << converter.Error() << '\n';
        return 1;
    }
    std::cout << converter.Text(glyphoria::Encoding::Gbk);
    return 0;
}
CPP
cmake -S "$work/cpp" -B "$work/cpp/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_BUILD_RPATH="$libdir" >/dev/null
cmake --build "$work/cpp/build" >/dev/null
"$work/cpp/build/art" "$sample" >"$work/cpp.ans"
cmp "$work/cli.ans" "$work/cpp.ans"
echo "library install test: C and C++ programs give glyphoria-cli's bytes"
