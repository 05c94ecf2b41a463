#!/usr/bin/env bash
# Installs the program twice into temporary roots, once by `cmake --install` and once by
# building the Debian package and unpacking it, and checks each: the desktop entry and the
# AppStream metainfo validate, every file stands where the desktop expects it, the files refer
# to one another by the right names, Debian policy's copyright notice and manual page are there,
# and the installed program starts from its installed place with the driver library from its
# private folder. The package itself passes lintian without an error or a warning.
#
#   check_install.sh BUILD_DIR BINDIR PRIVATE_LIBDIR DATADIR
# BINDIR and DATADIR are the configured GNUInstallDirs folders, PRIVATE_LIBDIR the package's own
# library folder, all relative to the prefix.
set -uo pipefail

build=$1 bindir=$2 privatedir=$3 datadir=$4
source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
prefix=/usr
app_id=com.velmar.QrtSettings
command=qrt-settings
cmake=${CMAKE_COMMAND:-cmake}
cpack=${CPACK_COMMAND:-cpack}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
need() { command -v "$1" >/dev/null || { echo "FAIL: $1 is missing (install $2)"; exit 1; }; }
need desktop-file-validate desktop-file-utils
need appstreamcli appstream
need dpkg-deb dpkg
need readelf binutils
need file file
need lintian lintian
need man man-db

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# check_root ROOT WHAT: the checks of one installed tree.
check_root() {
    local root=$1 what=$2
    local usr=$root$prefix
    local program=$usr/$bindir/$command
    local private=$usr/$privatedir
    local desktop=$usr/$datadir/applications/$app_id.desktop
    local metainfo=$usr/$datadir/metainfo/$app_id.metainfo.xml
    local icons=$usr/$datadir/icons/hicolor
    echo "== $what"

    [ -x "$program" ] || fail "$what: no program $bindir/$command"
    [ ! -e "$usr/$bindir/Settings" ] || fail "$what: the build's name Settings was installed"
    [ -f "$private/libVELWDM.so" ] || fail "$what: no driver library in $privatedir/"
    local drivers
    drivers=$(find "$root" -name 'libVELWDM.so*' | wc -l)
    [ "$drivers" -eq 1 ] || fail "$what: $drivers driver libraries installed (test variants?)"

    desktop-file-validate "$desktop" || fail "$what: desktop-file-validate $desktop"
    appstreamcli validate --no-net --pedantic "$metainfo" >"$work/appstream.txt" 2>&1 \
        || { cat "$work/appstream.txt"; fail "$what: appstreamcli validate $metainfo"; }
    local field
    for field in '<project_license>MIT</project_license>' '<metadata_license>CC0-1.0</metadata_license>' \
        '<content_rating type="oars-1.1"' "<release version=\"$version\" date=\"[0-9-]*\""; do
        grep -q "$field" "$metainfo" || fail "$what: the metainfo lacks $field"
    done

    # Debian policy's documents: the copyright notice in the machine-readable format with the
    # project's license, and a manual page that renders without a warning.
    local doc=$usr/$datadir/doc/$command
    head -n 1 "$doc/copyright" 2>/dev/null \
        | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
        || fail "$what: no machine-readable $datadir/doc/$command/copyright"
    grep -qF "$(sed -n 3p "$source/LICENSE")" "$doc/copyright" 2>/dev/null \
        || fail "$what: the copyright notice does not carry LICENSE's holder"
    zcat "$doc/changelog.Debian.gz" 2>/dev/null | head -n 1 | grep -q "^$command ($version-[0-9]*) " \
        || fail "$what: no changelog.Debian.gz whose last entry is version $version"
    local manpage=$usr/$datadir/man/man1/$command.1.gz
    if [ -f "$manpage" ]; then
        local warnings
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manpage" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "$what: the manual page renders with warnings: $warnings"
        zcat "$manpage" | grep -q '^\.SH EXIT STATUS' || fail "$what: the manual page has no EXIT STATUS"
    else
        fail "$what: no manual page $datadir/man/man1/$command.1.gz"
    fi

    # The names by which the files find one another.
    grep -qx "Exec=$command" "$desktop" || fail "$what: the desktop entry does not start $command"
    local icon
    icon=$(sed -n 's/^Icon=//p' "$desktop")
    [ -f "$icons/scalable/apps/$icon.svg" ] || fail "$what: no scalable icon $icon"
    local size
    for size in 64 128; do
        local png=$icons/${size}x$size/apps/$icon.png
        file "$png" | grep -q "PNG image data, $size x $size" \
            || fail "$what: no $size x $size PNG icon $icon ($(file -b "$png" 2>&1))"
    done
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
        || fail "$what: the metainfo does not launch $app_id.desktop"
    grep -q "<binary>$command</binary>" "$metainfo" \
        || fail "$what: the metainfo does not provide $command"

    # The program finds its driver through its own RPATH alone: nothing of the build tree.
    local runpath
    runpath=$(readelf -d "$program" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
    [ "$runpath" = "\$ORIGIN/../$privatedir" ] \
        || fail "$what: RUNPATH is '$runpath', wanted \$ORIGIN/../$privatedir"
    # Bound at load: a driver library without QueryCardInfo stops the program before a window.
    readelf -d "$program" | grep -q 'FLAGS.*BIND_NOW' || fail "$what: the program is not linked with -z now"
    local resolved
    resolved=$(env -u LD_LIBRARY_PATH ldd "$program" | grep -F 'libVELWDM.so =>')
    [[ $resolved == *"=> $usr/$bindir/../$privatedir/libVELWDM.so "* ]] \
        || fail "$what: ldd does not resolve libVELWDM.so in the private folder: $resolved"

    # The started program loads that library and is still running when ended: a missing
    # library ends it at once with 127, a broken start with 1.
    local status
    (cd "$work" && env -u LD_LIBRARY_PATH LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/ld" \
        QT_QPA_PLATFORM=offscreen timeout -s TERM 3 "$program" >"$work/run.txt" 2>&1)
    status=$?
    [ "$status" -eq 124 ] || { cat "$work/run.txt"; fail "$what: the program ended by itself with $status"; }
    grep -qh "calling init: $usr/$bindir/../$privatedir/libVELWDM.so" "$work"/ld.* \
        || fail "$what: the running program did not load the driver library from its private folder"
    rm -f "$work"/ld.*
}

# cmake --install into a temporary root.
DESTDIR=$work/install "$cmake" --install "$build" --prefix "$prefix" >"$work/install.txt" 2>&1 \
    || { cat "$work/install.txt"; fail "cmake --install"; }
check_root "$work/install" "cmake --install"

# The Debian package, unpacked into a temporary root.
if "$cpack" -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >"$work/cpack.txt" 2>&1; then
    deb=$(ls "$work"/package/*.deb)
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    # dpkg-shlibdeps has run: the Qt and JPEG libraries the program links are there.
    for package in libqt6widgets6 libjpeg62-turbo libc6; do
        [[ $depends == *"$package "* ]] || fail "the package does not depend on $package"
    done
    [ "$(dpkg-deb -f "$deb" Package)" = "$command" ] || fail "the package is not named $command"
    # Everything lintian reports at the levels error and warning fails. The report shows the
    # hints that data/lintian-overrides overrides too, each with its reason there.
    lintian --show-overrides --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1
    cat "$work/lintian.txt"
    grep -q '^[EW]: ' "$work/lintian.txt" \
        && fail "lintian reports errors or warnings on $(basename "$deb")"
    grep -q '^O: qrt-settings: initial-upload-closes-no-bugs' "$work/lintian.txt" \
        || fail "lintian did not get as far as the package's overrides"
    dpkg-deb -x "$deb" "$work/deb"
    check_root "$work/deb" "Debian package"
else
    cat "$work/cpack.txt"
    fail "cpack -G DEB"
fi

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "all checks passed"
