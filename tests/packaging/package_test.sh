#!/usr/bin/env bash
# Builds the Debian package as `make package` does, but into a scratch folder, then
# unpacks it into a scratch root and runs both programs from there; lintian must
# find no error, no warning and no missing hardening in it.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail

build=$1
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || { echo "package: $tool missing, skipped"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work"/out/pravix_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single .deb in ${debs[*]}"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
echo "package: $(basename "$deb") depends on $depends"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
  [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] || fail "no dependency on $lib"
done

dpkg -x "$deb" "$work/root"
for f in usr/bin/pravix usr/bin/pravix-cli usr/share/applications/pravix.desktop \
         usr/share/mime/packages/pravix.xml usr/share/icons/hicolor/48x48/apps/pravix.png \
         usr/share/man/man1/pravix-cli.1.gz usr/share/doc/pravix/copyright usr/share/doc/pravix/changelog.gz; do
  [ -e "$work/root/$f" ] || fail "$f missing from the package"
done
# Lintian names what a distribution would refuse (E:, W:) and, among its notes,
# binaries built without the hardening flags; its remark on running as root is none
# of these.
status=0
lintian --tag-display-limit 0 --display-info "$deb" >"$work/lintian.log" 2>&1 || status=$?
[ "$status" -le 1 ] || { cat "$work/lintian.log"; fail "lintian could not check the package"; }
# A build that the hardening leaves out (a sanitizer's, an unoptimised one, or one
# configured without it) has no hardening to find; a distribution's is never such.
cache=$build/CMakeCache.txt
refused='^(E|W): |hardening-'
if grep -qE '^CMAKE_CXX_FLAGS:[A-Z]*=.*-fsanitize' "$cache" ||
   grep -qE '^PRAVIX_HARDENING:BOOL=(OFF|NO|FALSE|0)$' "$cache" ||
   ! grep -qE '^CMAKE_BUILD_TYPE:[A-Z]*=(Release|RelWithDebInfo|MinSizeRel)$' "$cache"; then
  echo "package: this build leaves the hardening out, so only lintian's errors and warnings count"
  refused='^(E|W): '
fi
if grep -E "$refused" "$work/lintian.log"; then fail "lintian refuses the package"; fi

cli=$("$work/root/usr/bin/pravix-cli" --version)
gui=$(QT_QPA_PLATFORM=offscreen "$work/root/usr/bin/pravix" --version)
[[ $cli == "Pravix "* ]] || fail "pravix-cli --version printed '$cli'"
[ "$cli" = "$gui" ] || fail "pravix-cli says '$cli', pravix says '$gui'"
echo "package: both programs report $cli"
