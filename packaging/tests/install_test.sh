#!/usr/bin/env bash
# Installs the build into a staging folder as its /usr and checks what the
# system reads from there: the programs, the sample pages, the manual page,
# the shell completion and, with the desktop program, its desktop entry,
# AppStream metainfo and icons.
# Usage: install_test.sh BUILD_DIR GUI(ON|OFF)
set -euo pipefail
build=$1
gui=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$work/usr" >"$work/install.log" || {
    cat "$work/install.log"
    fail "cmake --install"
}
usr=$work/usr
cli=$usr/bin/lexoscope-cli
[ "$("$cli" --version)" = "lexoscope-cli 1.0" ] || fail "the installed lexoscope-cli does not run"

# An installed desktop program lists the sample pages from its bin/.
diff -r "$source_dir/examples" "$usr/bin/../share/lexoscope/examples" ||
    fail "the sample pages are not installed as they are"

# The manual page: groff finds nothing to warn about, and every option of
# the help has its paragraph.
man_page=$usr/share/man/man1/lexoscope-cli.1.gz
warnings=$(gzip -dc "$man_page" | groff -man -Tutf8 -ww -z 2>&1)
[ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
man_text=$(gzip -dc "$man_page" | sed 's/\\-/-/g')
help_options=$("$cli" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
for option in $help_options; do
    grep -q -- "$option" <<<"$man_text" || fail "the manual page leaves out $option"
done

# The shell completion, driven as bash drives it on a Tab press.
bash_completion=/usr/share/bash-completion/bash_completion
[ -r "$bash_completion" ] || fail "bash-completion is not installed"
mkdir -p "$work/cwd/folder" && touch "$work/cwd/page.html" && mkdir "$work/cwd/empty"
complete_line() {
    (
        cd "$work/cwd"
        PATH=$usr/bin:$PATH
        source "$bash_completion"
        source "$usr/share/bash-completion/completions/lexoscope-cli"
        COMP_LINE=$1
        COMP_POINT=${#COMP_LINE}
        read -r -a COMP_WORDS <<<"$COMP_LINE"
        [[ $COMP_LINE == *' ' ]] && COMP_WORDS+=('')
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMPREPLY=()
        _lexoscope_cli lexoscope-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf '%s\n' "${COMPREPLY[@]}" | sort
    )
}
expect_completion() {
    local got
    got=$(complete_line "$1")
    [ "$got" = "$2" ] || fail "completing \"$1\" gave \"$got\", not \"$2\""
}
expect_completion "lexoscope-cli --sta" "--stage"
expect_completion "lexoscope-cli --stopwords " $'auto\nde\nen\nes\nfr\nit\nnl\npl\npt\nru\nsv\nuk'
expect_completion "lexoscope-cli --stopwords de,f" "de,fr"
expect_completion "lexoscope-cli --stage " $'fragments\ntable\ntext\nwords'
expect_completion "lexoscope-cli --format " $'csv\nhtml\njson\ntext\ntsv'
expect_completion "lexoscope-cli --format html --lang " $'en\nru'
expect_completion "lexoscope-cli --uni" "--unicode"
expect_completion "lexoscope-cli --main" "--main-content"
expect_completion "lexoscope-cli --phrases " $'2\n3'
expect_completion "lexoscope-cli --threads " ""
expect_completion "lexoscope-cli --dir " $'empty\nfolder'
expect_completion "lexoscope-cli --checked " $'empty\nfolder\npage.html'
# The share of --drop-repeated goes after "=" only: after a space, a FILE.
expect_completion "lexoscope-cli --checked --drop-repeated " $'empty\nfolder\npage.html'
expect_completion "lexoscope-cli --checked --drop-repeated=" $'30\n50\n75\n90'
expect_completion "lexoscope-cli --drop-r" $'--drop-repeated\n--drop-repeated='
offered=$(complete_line "lexoscope-cli --")
for option in $help_options; do
    grep -qx -- "$option" <<<"$offered" || fail "completing \"--\" leaves out $option"
done
for code_page in $(complete_line "lexoscope-cli --codepage "); do
    (cd "$work/cwd" && "$cli" --codepage "$code_page" --dir empty --list) ||
        fail "completion offers code page $code_page, which lexoscope-cli refuses"
done

[ "$gui" = ON ] || exit 0

gui_man_page=$usr/share/man/man1/lexoscope.1.gz
warnings=$(gzip -dc "$gui_man_page" | groff -man -Tutf8 -ww -z 2>&1)
[ -z "$warnings" ] || fail "groff warns about the desktop program's manual page: $warnings"

desktop_entry=$(echo "$usr"/share/applications/*.desktop)
desktop-file-validate "$desktop_entry" || fail "desktop-file-validate"
# The metainfo, and that its desktop entry is installed beside it.
appstreamcli validate-tree --no-net "$work" || fail "appstreamcli validate-tree"
exec_line=$(sed -n 's/^Exec=//p' "$desktop_entry")
[ -x "$usr/bin/${exec_line%% *}" ] || fail "the desktop entry starts \"$exec_line\", not installed"

# The icon the entry names, as SVG and as PNGs of the size of their folder.
icon=$(sed -n 's/^Icon=//p' "$desktop_entry")
hicolor=$usr/share/icons/hicolor
[ -s "$hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"
for size in 16 24 32 48 64 128 256; do
    png=$hicolor/${size}x${size}/apps/$icon.png
    [ -s "$png" ] || fail "no $png"
    # The PNG header: width and height as 4-byte big-endian numbers at byte 16.
    read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$png")
    [ "$width $height" = "$size $size" ] || fail "$png is $width x $height"
done
echo "installed and valid"
