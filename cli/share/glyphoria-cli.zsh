#compdef glyphoria-cli
# zsh completion for glyphoria-cli
_arguments -s -S \
    '(-o --ans)'{-o,--ans}'[escape-coded text, default ./ascii.ans; - writes standard output]:file:_files' \
    '--bmp[rendered picture (24-bit BMP), default ./ascii.bmp; none with --ans - or --print alone unless this names one]:file:_files' \
    '--png[the rendered picture as PNG too, the same pixels in a fraction of the BMP'\''s size (--no-bmp for the PNG alone)]:file:_files' \
    '--html[the art as a self-contained HTML page, in the palette'\''s colours]:file:_files' \
    '--art[read board art (.ans: GBK, Big5 or UTF-8) instead of a picture; - reads standard input. --png, --bmp, --html draw it, -o writes it again (for --board, --encoding); only the files named are written]:file:_files' \
    '--art-encoding[how --art is encoded: gbk, big5 (with UAO) or utf8; default: told by its bytes]:value:(gbk big5 utf8)' \
    '--refit-lines[with --art and --board: choose the characters and colours of a line beyond the board'\''s budget anew from its picture, not refuse it]' \
    '--no-ans[write no text file]' \
    '--no-bmp[write no picture file]' \
    '(-d --out-dir)'{-d,--out-dir}'[for each PICTURE write DIR/NAME.ans and DIR/NAME.bmp]:directory:_files -/' \
    '--encoding[gbk (default: GBK, doubled ESC, CR LF, for bulletin boards) or utf8 (single ESC, as --print shows it, for terminals)]:value:(gbk utf8)' \
    '(-p --print)'{-p,--print}'[show the art on this terminal, fitted to it unless a size is given; alone, writes no file; several pictures are shown one under another]' \
    '--board[make the text for a board: smth (GBK, 254 bytes a line), ptt (Big5, 511 bytes, two-colour characters), maple (Big5, 159 bytes) or terminal (UTF-8); shortest colour codes, every line within the board'\''s budget (see docs/boards.md)]:value:(smth ptt maple terminal)' \
    '--max-line-bytes[a budget of N stored bytes a line, codes included, instead of the board'\''s]:N: ' \
    '--two-colour[each half of a full-width character in colours of its own (on with --board ptt; double-byte boards only)]' \
    '--no-two-colour[both halves of every full-width character in one pair of colours]' \
    '--fit-terminal[the largest art that fits this terminal (without one: COLUMNS x LINES, else 80 x 24)]' \
    '(-w --width)'{-w,--width}'[art exactly COLS columns wide, 2..1000 (odd COLS gives COLS-1)]:COLS: ' \
    '(-H --height)'{-H,--height}'[art exactly ROWS lines high, 1..1000]:ROWS: ' \
    '(-s --size)'{-s,--size}'[the largest art that fits both]:COLSxROWS: ' \
    '--x-rate[horizontal scale rate 0..100 instead of a size, default 1 (pixels of art per picture pixel)]:R: ' \
    '--y-rate[vertical scale rate 0..100, default 1]:R: ' \
    '--dx[horizontal offset in picture pixels, default 0]:N: ' \
    '--dy[vertical offset in picture pixels, default 0]:N: ' \
    '--scale-limit[the largest scaled picture in pixels, default 7000x14000; 800x600 gives the desktop program'\''s art]:value:(7000x14000 800x600)' \
    '--colors[palette entries to use, default all: numbers, ranges or names, separated by commas (0-7,15 or black,bright-white; see Colours below)]:value:(all 0-7 0-7,15 0,15)' \
    '--palette[the colours the reader'\''s client draws, which the art is matched against and drawn in: a palette'\''s name (pcman, the default; putty, xterm, campbell, ...) or 16 #rrggbb colours separated by commas; with --board, that board'\''s (see docs/palettes.md)]:value:(pcman putty xterm windows-console campbell windows-terminal vte gnome-terminal tango konsole alacritty chafa)' \
    '--preset[character set preset 0..3 or its name, default 3 (more-blocks; see Presets below or --list-presets)]:value:(0 1 2 3 single-byte triangles blocks more-blocks)' \
    '--charset[character set given as UTF-8 text; empty: spaces only, a mosaic of background colours]:TEXT: ' \
    '--charset-file[character set given as raw GBK bytes (at most 1 MiB)]:file:_files' \
    '--match[colour match: perceptual (default) or classic (the desktop program'\''s)]:value:(perceptual classic)' \
    '--dither[none (default), or diffuse[:STRENGTH\]: each cell'\''s colour error carried into the cells after it, 0 < STRENGTH <= 1, default 0.08]:value:(none diffuse diffuse\:0.5)' \
    '--area-colour[how much the mean colour of each 7x7 block of a cell counts beside its pixels, for art seen from a distance: 0 (off) .. 2]:value:(0 0.2 1)' \
    '--bg[colour under transparent parts of a picture: #RRGGBB, white (default), black or a palette colour'\''s name]:value:(white black)' \
    '--bright[bright colours in terminal text (--print, --encoding utf8): colors (default: codes 90..97) or bold (bold with 30..37, for terminals that draw bold as bright); the GBK text keeps bold]:value:(colors bold)' \
    '--cjk-width[the terminal draws block and triangle characters two columns wide]' \
    '--max-pixels[refuse pictures that declare more than N pixels, default 134217728]:N: ' \
    '--frame[frame N of an animated GIF, counted from 1 (default 1)]:N: ' \
    '--charset-encoding[how --charset-file is read: gbk (default) or big5 (with UAO); give it before --charset-file]:value:(gbk big5)' \
    '--memory-budget[memory that the pictures decoded at once may take together, in megabytes (default 768)]:MB: ' \
    '--list-presets[show the character set presets and what they contain]' \
    '(-q --quiet)'{-q,--quiet}'[no progress or notes on standard error]' \
    '(-h --help)'{-h,--help}'[this text]' \
    '(-V --version)'{-V,--version}'[the version]' \
    '*:picture:_files'
