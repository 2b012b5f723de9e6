# Sourced by the install and package checks, with $build set and NAME as
# its argument: `cmake --install` and cpack rewrite the build's
# install_manifest.txt, so whatever was there is put back on exit; fail()
# says what went wrong in NAME's name.
manifest=$build/install_manifest.txt
kept=$(mktemp)
if [ -f "$manifest" ]; then cp -p "$manifest" "$kept"; had=1; else had=0; fi
restore() { if [ "$had" = 1 ]; then mv -f "$kept" "$manifest"; else rm -f "$manifest" "$kept"; fi; }
trap restore EXIT
fail() { echo "$check: $*" >&2; exit 1; }
