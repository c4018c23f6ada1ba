#!/usr/bin/env bash
# A machine without Qt configures the project all the same: the command line is
# built, the window left out, and the configuration says so.
# Usage: without_qt_test.sh SOURCE_DIR
set -euo pipefail

source=$1
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
fail() { echo "without Qt: $*"; exit 1; }

cmake -S "$source" -B "$build" -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON -DBUILD_TESTING=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$build/out.txt" 2>&1 ||
  { cat "$build/out.txt"; fail "the configuration stopped"; }
grep -q "the window program and pravix-cli's plot" "$build/out.txt" ||
  { cat "$build/out.txt"; fail "it did not say that the window was left out"; }
targets=$(cmake --build "$build" --target help)
grep -qx '\.\.\. pravix-cli' <<<"$targets" || fail "no pravix-cli to build"
! grep -qx '\.\.\. pravix' <<<"$targets" || fail "the window is still built"
! grep -qx '\.\.\. pravix-cli-plot' <<<"$targets" || fail "the drawing program is still built"
echo "without Qt: pravix-cli alone"
