#!/usr/bin/env bash
# Installs the build into a scratch root as `make install DESTDIR=...` does and
# checks what a desktop needs: the programs answering from where they landed, a
# valid desktop entry, a MIME type that claims .BAS files, the icon in every size
# manual pages that render without warnings, and the manual Help opens with every
# picture it shows.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail

build=$1
for tool in desktop-file-validate xmllint update-mime-database groff /usr/bin/identify; do
  command -v "$tool" >/dev/null || { echo "install: $tool missing, skipped"; exit 77; }
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=/opt/pravix-test
DESTDIR=$root cmake --install "$build" --prefix "$prefix" >/dev/null
top=$root$prefix
fail() { echo "install: $*"; exit 1; }

for f in bin/pravix bin/pravix-cli libexec/pravix/pravix-cli-plot share/applications/pravix.desktop share/mime/packages/pravix.xml \
         share/icons/hicolor/scalable/apps/pravix.svg share/man/man1/pravix-cli.1.gz share/man/man1/pravix.1.gz \
         share/doc/pravix/manual.html share/doc/pravix/copyright share/doc/pravix/changelog.gz; do
  [ -e "$top/$f" ] || fail "$f not installed"
done
# A staged install must not rebuild caches; those belong to the target system.
[ ! -e "$top/share/mime/mime.cache" ] || fail "the MIME cache was built inside DESTDIR"

cli=$("$top/bin/pravix-cli" --version)
gui=$(QT_QPA_PLATFORM=offscreen "$top/bin/pravix" --version)
[ "$cli" = "$gui" ] || fail "pravix-cli says '$cli', pravix says '$gui'"
[[ $cli == "Pravix "* ]] || fail "no version: '$cli'"

# plot runs in the drawing program the installed pravix-cli finds from where it landed.
"$top/bin/pravix-cli" new >"$root/new.BAS"
"$top/bin/pravix-cli" plot "$root/new.BAS" --order 0 --profile --out "$root/plot.png" ||
  fail "the installed pravix-cli cannot plot"
[ "$(/usr/bin/identify -format '%wx%h' "$root/plot.png")" = "649x125" ] || fail "plot drew no picture"

desktop-file-validate "$top/share/applications/pravix.desktop" || fail "desktop entry invalid"
grep -qx 'MimeType=text/x-vexa-basic;' "$top/share/applications/pravix.desktop" ||
  fail "the desktop entry does not open the MIME type"

xmllint --noout "$top/share/mime/packages/pravix.xml" || fail "MIME XML not well-formed"
# Parsed by the tool the desktop uses, in a data folder of its own.
data=$root/data
mkdir -p "$data/mime/packages"
cp "$top/share/mime/packages/pravix.xml" "$data/mime/packages/"
XDG_DATA_HOME=$data XDG_DATA_DIRS=$data update-mime-database "$data/mime" 2>"$root/mime.err" ||
  { cat "$root/mime.err"; fail "MIME XML refused"; }
[ ! -s "$root/mime.err" ] || { cat "$root/mime.err"; fail "update-mime-database warned"; }
grep -qx '50:text/x-vexa-basic:\*\.bas' "$data/mime/globs2" || fail "*.bas is not claimed"

for size in 16 22 24 32 48 64 128 256; do
  png=$top/share/icons/hicolor/${size}x${size}/apps/pravix.png
  [ "$(/usr/bin/identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "$png is not ${size}x${size}"
done
xmllint --noout "$top/share/icons/hicolor/scalable/apps/pravix.svg" || fail "SVG icon not well-formed"

for page in pravix-cli pravix; do
  warnings=$(gzip -dc "$top/share/man/man1/$page.1.gz" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$page.1: $warnings"
done
manual=$top/share/doc/pravix/manual.html
grep -q '<title>Pravix manual</title>' "$manual" || fail "the manual has no title"
grep -q 'pravix-cli' "$manual" || fail "the manual does not hold the README"
pictures=$(grep -o '<img src="[^"]*"' "$manual" | sed 's/^<img src="//; s/"$//')
[ -n "$pictures" ] || fail "the manual shows no pictures"
for picture in $pictures; do
  [ -f "$top/share/doc/pravix/$picture" ] || fail "the manual's picture $picture is not installed"
done
echo "install: all in $prefix"
