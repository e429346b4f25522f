#!/usr/bin/env bash
# Runs the desktop program (its test variant) in a real X server (Xvfb, a 1600 x 1000 screen) on
# a GBK board-art file named on its command line: chooses ptt in the 目标 menu, turns on
# 编辑字符图, picks a cell and puts a bright cyan 中 on red over it, undoes, saves, redoes and
# saves again; the saved files must be the command-line converter's ptt text of the art as it
# was and of the art as edited by hand.
# Usage: art_end_to_end_test.sh GLYPHORIA_DRIVEN GLYPHORIA_CLI
set -euo pipefail
program=$1 cli=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/glyphoria"
# A bright red 中, a space, "ab"; then ■ on blue (GBK).
printf '\033[1;31m\326\320\033[m ab\r\n\033[44m\241\366\033[m\r\n' >"$work/art.ans"
# The same with 中 in bright cyan on red over "ab" (columns 3 and 4).
printf '\033[1;31m\326\320\033[m \033[1;36;41m\326\320\033[m\r\n\033[44m\241\366\033[m\r\n' \
  >"$work/edited-by-hand.ans"

steps="32832 32789 cell=0,3 put=中,6,1,1 32786 save=$work/undone.ans 32787 save=$work/edited.ans"
XDG_CONFIG_HOME="$work/config" GLYPHORIA_TEST_CLICKS="$steps" GLYPHORIA_TEST_QUIT=1 \
  timeout 120 xvfb-run -a -s "-screen 0 1600x1000x24" "$work/glyphoria" "$work/art.ans"
for saved in undone edited; do
  test -s "$work/$saved.ans" || { echo "the desktop program saved no $saved.ans"; exit 1; }
done

"$cli" --quiet --art "$work/art.ans" --board ptt -o "$work/cli-undone.ans"
"$cli" --quiet --art "$work/edited-by-hand.ans" --board ptt -o "$work/cli-edited.ans"
cmp "$work/undone.ans" "$work/cli-undone.ans"
cmp "$work/edited.ans" "$work/cli-edited.ans"
if cmp -s "$work/undone.ans" "$work/edited.ans"; then
  echo "the edit changed nothing"
  exit 1
fi
echo "the desktop program's opened, edited, undone and redone art is the command line's for ptt"
