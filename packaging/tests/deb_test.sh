#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, installs it into an empty root folder with its
# own dpkg database (the host's system stays untouched), runs the programs
# from there and removes the package again, checking that nothing is left.
# Usage: deb_test.sh BUILD_DIR GUI(ON|OFF)
set -euo pipefail
build=$1
gui=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# dpkg looks for ldconfig and friends on PATH.
export PATH=$PATH:/usr/local/sbin:/usr/sbin:/sbin
# --log: dpkg's log file is the host's even with --root.
dpkg_in_root() {
    local dpkg=(dpkg --root="$root" --log="$work/dpkg-actions.log")
    if [ "$(id -u)" -eq 0 ]; then
        "${dpkg[@]}" "$@"
    else
        fakeroot "${dpkg[@]}" --force-not-root "$@"
    fi >>"$work/dpkg.log" 2>&1 || {
        cat "$work/dpkg.log"
        fail "dpkg $*"
    }
}

cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"
    fail "cpack"
}
debs=("$work"/package/lexoscope_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single package"
deb=${debs[0]}

# Debian's own checks: no error, and none of the warnings once fixed (the
# manual pages, the hardening the build asks for).
command -v lintian >/dev/null || fail "lintian is not installed (scripts/install-deps)"
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
fixed_warnings='no-manual-page|hardening-no-bindnow|hardening-no-fortify-functions|hardening-no-pie'
fixed_warnings+='|hardening-no-relro|no-copyright-file|no-changelog|syntax-error-in-dep5-copyright'
if grep -E "^E: |^W: [^ ]+: ($fixed_warnings)( |$)" "$work/lintian.log" >"$work/lintian-faults"; then
    cat "$work/lintian.log"
    fail "lintian: $(cat "$work/lintian-faults")"
fi

# The libraries found by dpkg-shlibdeps and what it cannot see.
depends=$(dpkg-deb --field "$deb" Depends)
expected=(libc6 libstdc++6 libicu)
[ "$gui" = ON ] && expected+=(libqt6core6 libqt6widgets6 libqt6network6 qt6-qpa-plugins)
for package in "${expected[@]}"; do
    grep -q "\b$package" <<<"$depends" || fail "Depends: $depends has no $package"
done

root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# Only this package goes in, so its dependencies are missing by design.
dpkg_in_root --force-depends --install "$deb"

PATH="$root/usr/bin:$PATH" lexoscope-cli --version | grep -qx "lexoscope-cli 1.0" ||
    fail "lexoscope-cli does not run from PATH"
[ -d "$root/usr/share/lexoscope/examples" ] || fail "no sample pages"
if [ "$gui" = ON ]; then
    [ -x "$root/usr/bin/lexoscope" ] || fail "no desktop program"
    desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop-file-validate"
    appstreamcli validate-tree --no-net "$root" >"$work/appstream.log" || {
        cat "$work/appstream.log"
        fail "appstreamcli validate-tree"
    }
fi

dpkg_in_root --purge lexoscope
left=$(cd "$root" && find . -mindepth 1 ! -path ./var ! -path ./var/lib ! -path './var/lib/dpkg*')
[ -z "$left" ] || fail "removing the package left: $left"
if grep -q '^Package: lexoscope$' "$root/var/lib/dpkg/status"; then
    fail "dpkg still lists the package"
fi
echo "package installed, ran and removed cleanly"
