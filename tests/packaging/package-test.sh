#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of a build folder with CPack and checks it as a packager
# would: its fields, its exact list of files with their owners and modes, stripped
# programs, the change log of this version, and the programs themselves, installed
# into a fresh root and run on the host's libraries. lintian, when it is there,
# must report no errors.
#
# Usage: package-test.sh CPACK BUILD-DIR WORK-DIR VERSION EXAMPLES-DIR
# Exit code 77 (skipped) without dpkg-deb or dpkg-shlibdeps.
set -uo pipefail

cpack=$1
build=$2
work=$3
version=$4
examples=$5

if ! command -v dpkg-deb >/dev/null; then
    echo "SKIP: dpkg-deb not found (not a Debian system?)"
    exit 77
fi
if ! command -v dpkg-shlibdeps >/dev/null; then
    echo "SKIP: dpkg-shlibdeps not found (Debian package dpkg-dev)"
    exit 77
fi

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work"
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL: cpack could not make the package"
    exit 1
fi
arch=$(dpkg --print-architecture)
deb=$work/out/orphanix_${version}_${arch}.deb
if [[ ! -f $deb ]]; then
    ls "$work/out"
    echo "FAIL: no $(basename "$deb")"
    exit 1
fi
echo "package: $deb ($(stat -c %s "$deb") bytes)"

# ---- Fields ----
field() {
    dpkg-deb -f "$deb" "$1"
}
expect_field() {
    local name=$1 pattern=$2 value
    value=$(field "$name")
    [[ $value =~ $pattern ]] || fail "field $name is \"$value\", not /$pattern/"
}
expect_field Package '^orphanix$'
expect_field Version "^${version//./\\.}$"
expect_field Architecture "^$arch$"
expect_field Section '^sound$'
expect_field Priority '^optional$'
expect_field Maintainer '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$'
expect_field Homepage '^https://'
expect_field Installed-Size '^[0-9]+$'
# dpkg-shlibdeps's dependencies, and Qt's platform plugins, which the window needs.
depends=$(field Depends)
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
    [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done
description=$(field Description)
[[ $(head -1 <<<"$description") == "find the media files that no audio session uses" ]] ||
    fail "Description's synopsis: $(head -1 <<<"$description")"
(($(wc -l <<<"$description") > 3)) || fail "Description has no extended text"

# ---- Contents: exactly these files, root's, with the usual modes ----
share=./usr/share
expected_files="./usr/bin/orphanix 755
./usr/bin/orphanix-cli 755
$share/applications/org.orphanix.Orphanix.desktop 644
$share/bash-completion/completions/orphanix 644
$share/bash-completion/completions/orphanix-cli 644
$share/doc/orphanix/changelog.gz 644
$share/doc/orphanix/copyright 644
$share/icons/hicolor/scalable/apps/org.orphanix.Orphanix.svg 644
$share/man/man1/orphanix-cli.1.gz 644
$share/man/man1/orphanix.1.gz 644
$share/metainfo/org.orphanix.Orphanix.metainfo.xml 644
$share/mime/packages/org.orphanix.Orphanix.xml 644"
for size in 16 32 48 64 128 256; do
    expected_files+=$'\n'"$share/icons/hicolor/${size}x${size}/apps/org.orphanix.Orphanix.png 644"
done
listing=$(dpkg-deb -c "$deb")
mode_of() {
    local permissions=$1 mode=0 bit i
    for ((i = 1; i < 10; i++)); do
        bit=1
        [[ ${permissions:i:1} == - ]] && bit=0
        mode=$((mode * 2 + bit))
    done
    printf '%o' "$mode"
}
actual_files=""
while read -r permissions owner _ _ _ path _; do
    [[ $owner == root/root ]] || fail "$path is owned by $owner"
    if [[ $permissions == d* ]]; then
        [[ $(mode_of "$permissions") == 755 ]] || fail "folder $path has mode $permissions"
    else
        actual_files+="$path $(mode_of "$permissions")"$'\n'
    fi
done <<<"$listing"
if [[ $(sort <<<"$expected_files") != $(sort <<<"${actual_files%$'\n'}") ]]; then
    fail "the package's files differ from those expected:"
    diff <(sort <<<"$expected_files") <(sort <<<"${actual_files%$'\n'}")
fi

# ---- Installed into a fresh root ----
# dpkg installs into an empty root of its own (as root, or under fakeroot); the
# dependencies are the host's, so they are not looked for there. Without fakeroot
# the package is only unpacked.
root=$work/root
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
touch "$root/var/lib/dpkg/status"
as_root=()
if [[ $(id -u) != 0 ]] && command -v fakeroot >/dev/null; then
    as_root=(fakeroot)
fi
if [[ $(id -u) == 0 || ${#as_root[@]} -gt 0 ]]; then
    "${as_root[@]}" dpkg --root="$root" --force-not-root --force-depends \
        --force-script-chrootless --log=/dev/null -i "$deb" >"$work/dpkg.log" 2>&1 ||
        fail "dpkg --root could not install the package: $(cat "$work/dpkg.log")"
    [[ $(dpkg --root="$root" -s orphanix 2>&1 | sed -n 's/^Status: //p') == "install ok installed" ]] ||
        fail "dpkg --root does not see the package installed"
else
    echo "note: fakeroot not found (Debian package fakeroot): the package is only unpacked"
    dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
fi
for program in orphanix orphanix-cli; do
    sections=$(readelf -S -W "$root/usr/bin/$program" 2>&1)
    if grep -qE '\.(debug_[a-z]+|symtab) ' <<<"$sections"; then
        fail "$program is not stripped"
    fi
done
cli=$root/usr/bin/orphanix-cli
[[ $("$cli" --version) == "orphanix-cli $version" ]] || fail "orphanix-cli --version: $("$cli" --version)"
report=$("$cli" scan --text "$examples/Demo.rpp") || fail "orphanix-cli scan of Demo.rpp failed"
[[ $report == *"Demo.rpp: 4 Media File(s) Used"* ]] || fail "scan report: $report"
gui_version=$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/orphanix" --version 2>/dev/null)
[[ $gui_version == "orphanix $version" ]] || fail "orphanix --version: $gui_version"
changelog=$(gzip -dc "$root/usr/share/doc/orphanix/changelog.gz" | head -1)
[[ $changelog == "orphanix ($version) "* ]] || fail "the change log starts \"$changelog\""
grep -q '^License: GPL-3+$' "$root/usr/share/doc/orphanix/copyright" ||
    fail "the copyright file names no GPL-3+ licence"
for page in orphanix orphanix-cli; do
    gzip -dc "$root/usr/share/man/man1/$page.1.gz" | grep -q '^\.TH ' ||
        fail "$page.1.gz is no manual page"
done

# ---- lintian ----
if command -v lintian >/dev/null; then
    if ! lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1; then
        fail "lintian reports errors:"
    fi
    cat "$work/lintian.log"
else
    echo "note: lintian not found (Debian package lintian): not run"
fi

if ((failures > 0)); then
    echo "$failures failure(s)"
    exit 1
fi
echo "ok: the package holds what it should and its programs run"
