#!/usr/bin/env bash
# Every writing command of formconv and hotspotmap where writing fails for real: a file size
# limit (RLIMIT_FSIZE through ulimit, SIGXFSZ ignored), a small tmpfs filled but for 8 KB
# (mounted here when run as root), /dev/full as the output or as standard output. Each case:
# exit status 1, a message naming the output and the system's cause, the old file byte for
# byte and nothing else left in its folder.
set -u
formconv=$1
hotspotmap=$2
form=$3  # a window form of some 130 KB
work=$(mktemp -d)
disk=$work/disk
cleanup() {
  mountpoint -q "$disk" 2>/dev/null && umount "$disk"
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
convert -size 200x100 xc:white -fill 'rgb(0,0,255)' -draw 'rectangle 10,5 29,14' picture.png
printf '<map name=m><area shape=rect coords="10,5,29,14" alt=Block href=b.html></map>\n' > map.html
printf '<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100"><rect id="b" x="10" y="5" width="20" height="10"/></svg>\n' > drawing.svg
"$formconv" "$form" -o form.bin || exit 1
mkdir "$disk" out

full_disk=""
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=256k tmpfs "$disk" 2>/dev/null; then
  full_disk=yes
else
  echo "skipped: the full disk cases (mounting a tmpfs needs root)"
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Fills the mounted disk but for its last 8 KB.
fill_disk() {
  rm -f "$disk/filler"
  local free
  free=$(df -B1 --output=avail "$disk" | tail -1)
  head -c $((free - 8192)) /dev/zero > "$disk/filler"
}

# check WHERE TOOL COMMAND...: WHERE is "limit" (a 4 KB file size limit, the output in out/),
# "disk" (the output on the full disk), "device" (-o /dev/full), "stdout" (standard output to
# /dev/full) or "stdout-limit" (standard output to a file in out/ under the limit). OUT in the
# command is the output's path.
check() {
  local where=$1 tool=$2; shift 2
  local folder=out target cause="No space left on device" shown
  case $where in
    limit|stdout-limit) cause="File too large" ;;
    disk) [ -n "$full_disk" ] || return 0; folder=$disk ;;
  esac
  target=$folder/old.file
  printf 'the old file\n' > "$target"
  [ "$where" = disk ] && fill_disk
  case $where in device) target=/dev/full ;; esac
  local before
  before=$(ls -A "$folder")
  local args=()
  for a in "$@"; do args+=("${a//OUT/$target}"); done
  shown=$target
  case $where in
    stdout|stdout-limit) shown="standard output" ;;
  esac
  [ "$where" = stdout-limit ] && before=$(printf '%s\nstdout.file' "$before" | sort)
  local got
  case $where in
    limit) (trap '' XFSZ; ulimit -f 4; exec "${args[@]}") > /dev/null 2> err; got=$? ;;
    stdout) "${args[@]}" > /dev/full 2> err; got=$? ;;
    stdout-limit) (trap '' XFSZ; ulimit -f 4; exec "${args[@]}") > "$folder/stdout.file" 2> err; got=$? ;;
    *) "${args[@]}" > /dev/null 2> err; got=$? ;;
  esac
  local what="$where: ${args[*]}"
  [ "$got" -eq 1 ] || fail "$what -> exit $got (expected 1), stderr: $(cat err)"
  grep -qxF "$tool: $shown: $cause" err || fail "$what said '$(cat err)', not '$tool: $shown: $cause'"
  [ "$(cat "$folder/old.file")" = "the old file" ] || fail "$what did not keep the old file"
  [ "$(ls -A "$folder")" = "$before" ] || fail "$what left $(ls -A "$folder" | tr '\n' ' ') in its folder"
  rm -f "$folder/stdout.file"
}

for where in limit disk device; do
  check "$where" formconv "$formconv" -o OUT "$form"
  check "$where" formconv "$formconv" --to text -o OUT form.bin
  check "$where" hotspotmap "$hotspotmap" import-html map.html --picture picture.png -o OUT
  check "$where" hotspotmap "$hotspotmap" trace-all picture.png -o OUT
  check "$where" hotspotmap "$hotspotmap" export-html "$form" -o OUT
  check "$where" hotspotmap "$hotspotmap" import-svg drawing.svg --picture picture.png -o OUT
  check "$where" hotspotmap "$hotspotmap" export-svg "$form" -o OUT
  check "$where" hotspotmap "$hotspotmap" export-web "$form" -o OUT
done
for where in stdout stdout-limit; do
  check "$where" formconv "$formconv" "$form"
  check "$where" hotspotmap "$hotspotmap" export-html "$form"
  check "$where" hotspotmap "$hotspotmap" export-svg "$form"
  check "$where" hotspotmap "$hotspotmap" export-web "$form"
done
check stdout hotspotmap "$hotspotmap" trace picture.png --at 15,8

[ "$failures" -eq 0 ] && echo "tools: every failing write kept the old file and said why"
exit "$failures"
