#!/usr/bin/env bash
# Builds the Debian package in build/ and checks it without installing it: prints its control
# fields and contents, checks that Depends covers every library the programs link and the
# fonts, that apt could install it (a simulation), that nothing carries a build-tree RPATH, that
# the desktop entry validates, that the extracted client reports the package's version and
# creates a SQLite database, and that the extracted benchmark starts.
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

package_version=$(dpkg-deb -f "$deb" Version)
[ "$package_version" = "$version" ] || fail "Version is $package_version, not $version"
depends=$(dpkg-deb -f "$deb" Depends)
[ -n "$depends" ] || fail "Depends is empty"
# One package name a line, alternatives included, versions dropped.
depends_names=$(echo "$depends" | tr ',|' '\n\n' | sed 's/(.*)//; s/ //g')
has_dependency() {
    grep -qx -- "$1" <<< "$depends_names"
}
for pkg in libqt6core6 libqt6gui6 libqt6sql6-sqlite libqt6sql6-psql fonts-wqy-zenhei; do
    has_dependency "$pkg" || fail "Depends does not name $pkg: $depends"
done

# Would apt install it here, with every dependency resolved? A simulation needs no root.
echo "== apt-get install -s ./$deb"
apt-get install -s "./$deb" || fail "apt-get cannot resolve the dependencies of $deb"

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
            awk -v lib="$lib" '$1 == lib { print $3 } $1 ~ ("/" lib "$") { print $1 }' |
            head -n 1 || true)
        [ -n "$path" ] && [ "$path" != "not" ] || fail "/$program: $lib not found"
        pkg=$(owner_of "$path" || true)
        [ -n "$pkg" ] || fail "/$program: no package holds $path"
        has_dependency "$pkg" || fail "/$program links $lib of $pkg, which Depends does not name"
    done
done

desktop-file-validate "$dir/usr/share/applications/ventrel.desktop"

client=(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$dir/usr/bin/ventrel")
client_version=$("${client[@]}" --version || true)
[ "$client_version" = "ventrel $package_version" ] ||
    fail "ventrel --version prints \"$client_version\", the package is $package_version"
"${client[@]}" --create-database "Provider=SQLite;Data Source=$dir/check.db" ||
    fail "the extracted client could not create a database"
[ -s "$dir/check.db" ] || fail "the extracted client did not write $dir/check.db"
# Outside a build tree a relative SQLite path on the command line is taken from the current
# directory.
(cd "$dir" && "${client[@]}" --create-database "Provider=SQLite;Data Source=relative.db") ||
    fail "the extracted client could not create a database by a relative path"
[ -s "$dir/relative.db" ] || fail "the extracted client did not write relative.db in $dir"
bench=(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$dir/usr/lib/ventrel/ventrel-bench")
figures=$("${bench[@]}" --list || true)
[ -n "$figures" ] || fail "the extracted benchmark did not list its figures"
echo "check-package: $deb is fine"
