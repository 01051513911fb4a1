#!/usr/bin/env bash
# Builds the Debian package in build/ and checks it without installing it: prints its control
# fields and contents, checks that Depends covers every library the programs link and the
# fonts, that nothing carries a build-tree RPATH, that the desktop entry validates, and that
# the extracted client reports the package's version and creates a SQLite database.
# Installing missing packages needs root: run as root or as a user who may use sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
build_project package

fail() {
    echo "check-package: $*" >&2
    exit 1
}

version=$(sed -n 's/^project(ventrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb="build/ventrel_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no package $deb"

echo "== control fields of $deb"
dpkg-deb -I "$deb"
echo "== contents"
dpkg-deb -c "$deb"

[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
[ -n "$depends" ] || fail "Depends is empty"
# One package name a line, alternatives included, versions dropped.
depends_names=$(echo "$depends" | tr ',|' '\n\n' | sed 's/(.*)//; s/ //g')
has_dependency() {
    echo "$depends_names" | grep -qx "$1"
}
for pkg in libqt6core6 libqt6sql6-sqlite libqt6sql6-psql qt6-qpa-plugins fonts-wqy-zenhei; do
    has_dependency "$pkg" || fail "Depends does not name $pkg: $depends"
done

dir=$(mktemp -d /tmp/ventrel-package.XXXXXX)
trap 'rm -rf "$dir"' EXIT
dpkg-deb -x "$deb" "$dir"

expected=(usr/bin/ventrel usr/lib/ventrel/ventrel-bench usr/lib/ventrel/ventrel-clock-emulator
          usr/share/applications/ventrel.desktop usr/share/man/man1/ventrel.1.gz
          usr/share/doc/ventrel/copyright)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/ventrel.png")
done
for file in "${expected[@]}"; do
    [ -f "$dir/$file" ] || fail "the package lacks /$file"
done

# The package that holds a library file, whichever of /lib and /usr/lib dpkg knows it by.
owner_of() {
    local path
    path=$(readlink -f "$1")
    { dpkg -S "$1" || dpkg -S "$path" || dpkg -S "/usr${path#/usr}" || dpkg -S "${path#/usr}"; } \
        2> /dev/null | head -n 1 | cut -d: -f1
}
for program in usr/bin/ventrel usr/lib/ventrel/ventrel-bench usr/lib/ventrel/ventrel-clock-emulator; do
    if readelf -d "$dir/$program" | grep -Eq 'RPATH|RUNPATH'; then
        fail "/$program carries an RPATH"
    fi
    for lib in $(readelf -d "$dir/$program" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
        # "lib => path (address)", or "path (address)" for the dynamic loader.
        path=$(env -u LD_LIBRARY_PATH ldd "$dir/$program" |
            awk -v lib="$lib" '$1 == lib { print $3 } $1 ~ ("/" lib "$") { print $1 }')
        [ -n "$path" ] && [ "$path" != "not" ] || fail "/$program: $lib not found"
        pkg=$(owner_of "$path")
        [ -n "$pkg" ] || fail "/$program: no package holds $path"
        has_dependency "$pkg" || fail "/$program links $lib of $pkg, which Depends does not name"
    done
done

desktop-file-validate "$dir/usr/share/applications/ventrel.desktop"

client=(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$dir/usr/bin/ventrel")
[ "$("${client[@]}" --version)" = "ventrel $version" ] || fail "ventrel --version is not $version"
"${client[@]}" --create-database "Provider=SQLite;Data Source=$dir/check.db" ||
    fail "the extracted client could not create a database"
[ -s "$dir/check.db" ] || fail "the extracted client did not write $dir/check.db"
echo "check-package: $deb is fine"
