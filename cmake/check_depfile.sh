#!/usr/bin/env bash
# The compiler launcher of every layer library: runs the compile, then reads
# the dependency file the compiler wrote for the object (-MF) and fails the
# compile when the object depends on a header of a layer it may not use, or
# on a backend's insides (platform/<backend>/). Include paths cannot stop a
# relative "../shell/menus.h"; the compiler's own list of what it read can.
#   check_depfile.sh <source root> <layer> <allowed layers, comma-separated> <compiler> <args...>
set -uo pipefail
root=$1 layer=$2 allowed=",$3,"
shift 3
"$@" || exit $?

depfile=
object=
previous=
for arg in "$@"; do
  [ "$previous" = -MF ] && depfile=$arg
  [ "$previous" = -o ] && object=$arg
  previous=$arg
done
[ -n "$depfile" ] && [ -f "$depfile" ] || exit 0

# The file's words after the target: the source, then every header read.
# Paths are relative to the build folder (where the compile runs) or absolute;
# the layers' include roots are links into the source tree, resolved here.
mapfile -t read_files < <(sed -e '1s/^[^:]*://' -e 's/\\$//' "$depfile" | tr -s ' \t' '\n\n' | sed '/^$/d' | tail -n +2)
[ ${#read_files[@]} -gt 0 ] || exit 0
layers=" $(sed -n 's/^set(KALVENTIS_LAYERS \(.*\))$/\1/p' "$root/cmake/layer_table.cmake") "
status=0
while IFS= read -r header; do
  case "$header" in "$root"/*) ;; *) continue ;; esac
  inside=${header#"$root"/}
  folder=${inside%%/*}
  if [ "$folder" = platform ] && [ "${inside#platform/*/}" != "$inside" ] && [ "$layer" != platform ]; then
    echo "error: a $layer/ object depends on a backend's header $inside (only platform/platform.h and its neighbours are the boundary)" >&2
    status=1
  elif [ "${layers#* "$folder" }" != "$layers" ] && [ "${allowed#*,"$folder",}" = "$allowed" ]; then
    echo "error: a $layer/ object depends on $inside, a header of $folder/, which $layer/ may not use" >&2
    status=1
  fi
done < <(realpath -m -- "${read_files[@]}")
# A refused object is not left behind to look built.
[ "$status" -eq 0 ] || rm -f -- "$object"
exit $status
