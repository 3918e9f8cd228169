#!/bin/sh
# The include graph between the source folders: prints each edge "from -> to" (a file of
# "from" includes a header of "to"), with the number of files that make it, and fails when
# the edges make a circle or a folder includes one above its floor. The floors, lowest
# first: model/; files/ and outputs/ on it; editor/ on model/ and files/; dialogs/ on all
# of those; app/ on top.
#
#   tools/folder_graph/folder_graph.sh [source root]
set -eu
root=${1:-$(dirname "$0")/../..}
cd "$root"

folders="model files outputs editor dialogs app"
# The folders each may include, its own aside.
allowed() {
    case $1 in
    model) echo "" ;;
    files) echo "model" ;;
    outputs) echo "model files" ;;
    editor) echo "model files" ;;
    dialogs) echo "model files outputs editor" ;;
    app) echo "model files outputs editor dialogs" ;;
    esac
}

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
for from in $folders; do
    # Both forms a header can be named in: "to/x.h" and <to/x.h>, with or without "../".
    # One line per file and folder it includes, so that the count is of files.
    grep -rHE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<](\.\./)*[a-z_]+/' "$from" |
        sed -n 's@^\([^:]*\):[[:space:]]*#[[:space:]]*include[[:space:]]*["<]\(\.\./\)*\([a-z_]*\)/.*@\1 \3@p' |
        sort -u | while read -r file to; do
        case " $folders " in *" $to "*) ;; *) continue ;; esac
        [ "$to" = "$from" ] || echo "$from $to"
    done
done | sort | uniq -c >"$edges"

status=0
while read -r count from to; do
    verdict=""
    case " $(allowed "$from") " in *" $to "*) ;; *) verdict="  above its floor"; status=1 ;; esac
    echo "$from -> $to ($count files)$verdict"
done <"$edges"

# tsort says "input contains a loop" and names the folders of a circle.
if ! awk '{ print $2, $3 }' "$edges" | tsort >/dev/null 2>"$edges.loop"; then
    cat "$edges.loop" >&2
    status=1
fi
rm -f "$edges.loop"
[ $status -eq 0 ] && echo "no circle, every folder on its floor"
exit $status
