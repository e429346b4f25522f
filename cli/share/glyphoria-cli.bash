# bash completion for glyphoria-cli
# Candidates go into COMPREPLY one per line, so names with spaces stay one word,
# and a value with characters the shell would read otherwise gets backslashes.
# bash breaks words at ':' too (COMP_WORDBREAKS): diffuse:0.5 comes as diffuse, :
# and 0.5. Pieces that touch on the line are joined again, and the candidates
# lose the part up to the word's last ':', which readline keeps in place.
_glyphoria_cli_colon_trim() {
    [[ $cur == *:* && $COMP_WORDBREAKS == *:* ]] || return 0
    local kept=${cur%"${cur##*:}"} i
    for i in "${!COMPREPLY[@]}"; do
        COMPREPLY[i]=${COMPREPLY[i]#"$kept"}
    done
}
_glyphoria_cli_paths() {
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen "$1" -- "$cur")
    _glyphoria_cli_colon_trim
}
_glyphoria_cli_words() {
    local i
    mapfile -t COMPREPLY < <(compgen -W "$1" -- "$cur")
    for i in "${!COMPREPLY[@]}"; do
        [[ ${COMPREPLY[i]} == *[!A-Za-z0-9_.,/+@:-]* ]] &&
            printf -v 'COMPREPLY[i]' %q "${COMPREPLY[i]}"
    done
    _glyphoria_cli_colon_trim
}
_glyphoria_cli() {
    local i=$COMP_CWORD cur=${COMP_WORDS[COMP_CWORD]}
    local before=${COMP_LINE:0:COMP_POINT}
    if [[ $before == *"$cur" ]]; then
        before=${before%"$cur"}
        while ((i > 1)) && [[ $cur == :* || ${COMP_WORDS[i-1]} == *: ]] &&
            [[ $before == *"${COMP_WORDS[i-1]}" ]]; do
            ((i--))
            cur=${COMP_WORDS[i]}$cur
            before=${before%"${COMP_WORDS[i]}"}
        done
    fi
    local prev=${COMP_WORDS[i-1]}
    case $prev in
        -o|--ans) _glyphoria_cli_paths -f; return ;;
        --bmp) _glyphoria_cli_paths -f; return ;;
        --png) _glyphoria_cli_paths -f; return ;;
        --html) _glyphoria_cli_paths -f; return ;;
        --art) _glyphoria_cli_paths -f; return ;;
        --art-encoding) _glyphoria_cli_words 'gbk big5 utf8'; return ;;
        -d|--out-dir) _glyphoria_cli_paths -d; return ;;
        --encoding) _glyphoria_cli_words 'gbk utf8'; return ;;
        --board) _glyphoria_cli_words 'smth ptt maple terminal'; return ;;
        --max-line-bytes) return ;;
        -w|--width) return ;;
        -H|--height) return ;;
        -s|--size) return ;;
        --x-rate) return ;;
        --y-rate) return ;;
        --dx) return ;;
        --dy) return ;;
        --scale-limit) _glyphoria_cli_words '7000x14000 800x600'; return ;;
        --colors) _glyphoria_cli_words 'all 0-7 0-7,15 0,15'; return ;;
        --palette) _glyphoria_cli_words 'pcman putty xterm windows-console campbell windows-terminal vte gnome-terminal tango konsole alacritty chafa'; return ;;
        --preset) _glyphoria_cli_words '0 1 2 3 single-byte triangles blocks more-blocks'; return ;;
        --charset) return ;;
        --charset-file) _glyphoria_cli_paths -f; return ;;
        --match) _glyphoria_cli_words 'perceptual classic'; return ;;
        --dither) _glyphoria_cli_words 'none diffuse diffuse:0.5'; return ;;
        --area-colour) _glyphoria_cli_words '0 0.2 1'; return ;;
        --bg) _glyphoria_cli_words 'white black'; return ;;
        --bright) _glyphoria_cli_words 'colors bold'; return ;;
        --max-pixels) return ;;
        --frame) return ;;
        --charset-encoding) _glyphoria_cli_words 'gbk big5'; return ;;
        --memory-budget) return ;;
    esac
    if [[ $cur == -* ]]; then
        _glyphoria_cli_words '--ans --bmp --png --html --art --art-encoding --refit-lines --no-ans --no-bmp --out-dir --encoding --print --board --max-line-bytes --two-colour --no-two-colour --fit-terminal --width --height --size --x-rate --y-rate --dx --dy --scale-limit --colors --palette --preset --charset --charset-file --match --dither --area-colour --bg --bright --cjk-width --max-pixels --frame --charset-encoding --memory-budget --list-presets --quiet --help --version'
    else
        _glyphoria_cli_paths -f
    fi
}
complete -F _glyphoria_cli glyphoria-cli
