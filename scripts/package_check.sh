#!/usr/bin/env bash
# Builds the Debian package (scripts/build_package.sh, in build-package/) and
# checks it as it would be installed, unpacked into a scratch root with
# dpkg-deb -x: exactly the files it should hold, icons at their sizes, the
# control fields, lintian with no error or warning, desktop-file-validate
# without a word, appstreamcli on the installed tree with the screenshots it
# names rendered, the manual pages and the bash completion as the suites check
# them, and the installed programs at work.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

package=$(scripts/build_package.sh | tail -n 1)
build=$(dirname "$package")
root=$(mktemp -d "${TMPDIR:-/tmp}/globetile-package.XXXXXX")
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root"
echo "package check: $package"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

icon_sizes=(16 22 24 32 48 64 128 256)
metainfo=usr/share/metainfo/org.example.globetile.metainfo.xml

check_files() {
  local expected=(
    usr/share/applications/globetile.desktop
    "$metainfo"
    usr/share/doc/globetile/changelog.gz
    usr/share/doc/globetile/copyright
    usr/share/icons/hicolor/scalable/apps/globetile.svg
    usr/share/globetile/palettes/grey.txt
    usr/share/globetile/palettes/hypsometric.txt
  )
  local program size
  for program in globetile globetile-convert globetile-cut; do
    expected+=(usr/bin/"$program" usr/share/man/man1/"$program".1.gz
      usr/share/bash-completion/completions/"$program")
  done
  for size in "${icon_sizes[@]}"; do
    expected+=(usr/share/icons/hicolor/"${size}x$size"/apps/globetile.png)
  done
  local difference
  difference=$(diff <(printf '%s\n' "${expected[@]}" | sort) \
    <(cd "$root" && find . ! -type d | sed 's|^\./||' | sort)) ||
    fail "files expected (<) and in the package (>) differ:"$'\n'"$difference"

  for size in "${icon_sizes[@]}"; do
    file "$root/usr/share/icons/hicolor/${size}x$size/apps/globetile.png" |
      grep -q "PNG image data, $size x $size," || fail "the ${size}x$size icon is not $size x $size"
  done
}

check_control() {
  local depends version dependency
  depends=$(dpkg-deb -f "$package" Depends)
  # libqt6widgets6 can only have come from the programs' shared libraries,
  # libpng16-16 and libsqlite3-0 from the libraries they load by name.
  for dependency in libqt6widgets6 libpng16-16 libsqlite3-0 libstdc++6 fonts-liberation2; do
    [[ $depends == *"$dependency"* ]] || fail "Depends lacks $dependency: $depends"
  done
  [[ $(dpkg-deb -f "$package" Suggests) == gdal-bin ]] || fail "Suggests is not gdal-bin"
  version=$(dpkg-deb -f "$package" Version)
  [[ $("$root/usr/bin/globetile-convert" --version) == "globetile-convert $version" ]] ||
    fail "the package's version $version is not the program's"
}

check_lintian() {
  # Errors and warnings fail; what lintian only notes is shown. It warns that
  # it runs as root, as CI does.
  local said status=0
  said=$(lintian --fail-on error,warning --info --display-experimental --pedantic "$package" 2>&1) ||
    status=$?
  grep -v '^running with root privileges is not recommended!$' <<< "$said" || true
  ((status == 0)) || fail "lintian found errors or warnings"
}

check_desktop_metadata() {
  local said
  said=$(desktop-file-validate "$root/usr/share/applications/globetile.desktop" 2>&1) ||
    fail "desktop-file-validate: $said"
  [[ -z $said ]] || fail "desktop-file-validate has something to say: $said"

  appstreamcli validate-tree --no-net --pedantic "$root" > /dev/null ||
    fail "appstreamcli validate-tree: $(appstreamcli validate-tree --no-net --pedantic "$root")"
  local url
  while read -r url; do
    file "$build/packaging/screenshots/${url##*/}" | grep -q "PNG image data" ||
      fail "the screenshot $url was not rendered into $build/packaging/screenshots"
  done < <(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "$root/$metainfo")
}

# The packaged programs, stripped and built with Debian's flags, convert a tile.
check_programs() {
  local work="$root/work"
  mkdir -p "$work/out"
  "$build/globetile-sample-tile" "$work/E006N45.AVG"
  "$root/usr/bin/globetile-convert" -q -o "$work/out" "$work/E006N45.AVG" > /dev/null ||
    fail "the packaged globetile-convert could not convert a sample tile"
  [[ -s $work/out/E006N45a.mif && -s $work/out/E006N45a.mid ]] ||
    fail "the packaged globetile-convert wrote no pair"
  # A shipped palette is found by name beside the installed program.
  "$root/usr/bin/globetile-convert" -q --palette hypsometric --preview -o "$work/map" \
    "$work/E006N45.AVG" > /dev/null ||
    fail "the packaged globetile-convert could not convert with --palette hypsometric"
  file "$work/map/E006N45a.png" | grep -q "PNG image data, 120 x 120," ||
    fail "the packaged globetile-convert wrote no preview"
  rm -rf "$work"
}

check_files
check_control
check_lintian
check_desktop_metadata
check_programs
bash tests/packaging/man_pages_test.sh "$root/usr/share" "$root/usr/bin" || fail "manual pages"
bash tests/packaging/bash_completion_test.sh "$root/usr/share" "$root/usr/bin" ||
  fail "bash completion"

if ((failures > 0)); then
  echo "package check: $failures failed" >&2
  exit 1
fi
echo "package check: passed"
