# bash completion for glyphoria-cli
_glyphoria_cli() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    case $prev in
        -o|--ans|--bmp|--charset-file) COMPREPLY=($(compgen -f -- "$cur")); return ;;
        -d|--out-dir) COMPREPLY=($(compgen -d -- "$cur")); return ;;
        --encoding) COMPREPLY=($(compgen -W "gbk utf8" -- "$cur")); return ;;
        --preset) COMPREPLY=($(compgen -W "0 1 2 3" -- "$cur")); return ;;
        --match) COMPREPLY=($(compgen -W "classic perceptual" -- "$cur")); return ;;
        --dither) COMPREPLY=($(compgen -W "none diffuse" -- "$cur")); return ;;
        -w|--width|-H|--height|-s|--size|--x-rate|--y-rate|--dx|--dy|--colors|--charset|--max-pixels) return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--ans --bmp --no-ans --no-bmp --out-dir --encoding --print
            --cjk-width --width --height --size --fit-terminal --x-rate --y-rate --dx --dy
            --colors --preset --charset --charset-file --match --dither --max-pixels --quiet --help
            --version" -- "$cur"))
    else
        COMPREPLY=($(compgen -f -- "$cur"))
    fi
}
complete -o filenames -F _glyphoria_cli glyphoria-cli
