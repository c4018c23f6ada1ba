#!/usr/bin/env bash
# Each folder of the core includes only itself and the folders before it in the
# order of src/core/CMakeLists.txt, so the core can be read, built and changed from
# the bottom up. Prints every include that reaches up, and fails on any.
set -u
core="$1"
order=$(sed -n 's/^set(PRAVIX_CORE_\([A-Z]*\)$/\1/p' "$core/CMakeLists.txt" | tr 'A-Z' 'a-z')
[ -n "$order" ] || { echo "no folder order in $core/CMakeLists.txt"; exit 1; }
rank() { local i=0 d; for d in $order; do [ "$d" = "$1" ] && { echo $i; return; }; i=$((i + 1)); done; echo -1; }
bad=0
for folder in $order; do
  own=$(rank "$folder")
  for file in "$core/$folder"/*; do
    while read -r inc; do
      target=${inc%%/*}
      r=$(rank "$target")
      if [ "$r" -lt 0 ] || [ "$r" -gt "$own" ]; then
        echo "${file#$core/} includes $inc"
        bad=1
      fi
    done < <(sed -n 's/^#include "\([a-z]*\/[^"]*\)".*/\1/p' "$file")
  done
done
for folder in "$core"/*/; do
  name=$(basename "$folder")
  [ "$(rank "$name")" -ge 0 ] || { echo "folder $name is in no list"; bad=1; }
done
exit $bad
