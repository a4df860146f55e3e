# bash completion for kestal-cli: the commands, each command's options, and file names.
_kestal_cli() {
    local cur prev words cword
    _init_completion || return
    local commands="list info convert sample export import expire sort find stats datecalc agenda calendar boot sync autostart reminders help"
    local i command=
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --date-order | --date-separator) ((i++)) ;;
            -*) ;;
            *) command=${words[i]}; break ;;
        esac
    done
    case $prev in
        --date-order) COMPREPLY=($(compgen -W "dmy mdy ymd" -- "$cur")); return ;;
        --date-separator | --date | --month | --year | --events) return ;;
        --database) _filedir; return ;;
        --version) [ "$command" = convert ] && COMPREPLY=($(compgen -W "8 10" -- "$cur")); return ;;
    esac
    if [ -z "$command" ]; then
        COMPREPLY=($(compgen -W "$commands --date-order --date-separator --help --version" -- "$cur"))
        return
    fi
    local options="--help"
    case $command in
        help) [ "$cword" -eq $((i + 1)) ] && COMPREPLY=($(compgen -W "$commands" -- "$cur")); return ;;
        convert) options+=" --version" ;;
        sample) options+=" --events" ;;
        expire) options+=" --date" ;;
        agenda) options+=" --date --today-only" ;;
        calendar) options+=" --month --year --date" ;;
        boot) options+=" --force --yes --no" ;;
        sync) options+=" --force-delete" ;;
        export)
            if [ "$cword" -eq $((i + 1)) ]; then
                COMPREPLY=($(compgen -W "csv duvo ics" -- "$cur"))
                return
            fi
            ;;
        import)
            options+=" --dry-run --first-occurrence --date"
            if [ "$cword" -eq $((i + 1)) ]; then
                COMPREPLY=($(compgen -W "ics" -- "$cur"))
                return
            fi
            ;;
        autostart)
            if [ "$cword" -eq $((i + 1)) ]; then
                COMPREPLY=($(compgen -W "on off status" -- "$cur"))
                return
            fi
            # "on" takes the database to check; a file after --database.
            [ "${words[i + 1]}" = on ] || return
            [ "$prev" = --database ] && { _filedir; return; }
            options+=" --database"
            [[ $cur == -* ]] || return
            ;;
        reminders)
            if [ "$cword" -eq $((i + 1)) ]; then
                COMPREPLY=($(compgen -W "on off status watch" -- "$cur"))
                return
            fi
            case "${words[i + 1]}" in
                on) options+=" --database" ;;
                watch) options+=" --lead-seconds" ;;
                *) return ;;
            esac
            ;;
        datecalc) return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    else
        _filedir
    fi
}
complete -F _kestal_cli kestal-cli
