#!/usr/bin/env bash
# Copies the icons that Ostrel takes from the famfamfam Silk set (Mark James,
# CC-BY 2.5/3.0, Debian package famfamfam-silk) into Resources/, each under the name
# the program asks for. The copies are committed: the build does not need the package.
# Every other icon is drawn by tools/make_icons.
set -euo pipefail
cd "$(dirname "$0")/.."
silk=${SILK_DIR:-/usr/share/icons/silk/16x16}
if [ ! -d "$silk" ]; then
    echo "No Silk icons in $silk (apt-get install famfamfam-silk)" >&2
    exit 1
fi

# Ostrel name, then the Silk name when it differs.
while read -r name source; do
    [ -z "$name" ] && continue
    cp "$silk/${source:-$name}.png" "Resources/$name.png"
done <<'LIST'
add
arrow_down
arrow_redo
arrow_undo
arrow_up
chart_line
chart_line2 chart_line_edit
cog
color_swatch
cut
delete
disk
email
error exclamation
eye
find
flag_blue
folder
folder_explore
folder_page_white
font
house
information
keyboard
lightning
magnifier
manual book_open
page_copy
page_paste
page_white
pdf page_white_acrobat
pen pencil
printer
script
shape_flip_horizontal
shape_flip_vertical
shape_rotate_anticlockwise
shape_rotate_clockwise
style
style_edit
tag_blue
textbold text_bold
textcenter text_align_center
textfield_rename
textitalic text_italic
textjustify text_align_justify
textleft text_align_left
textright text_align_right
textunder text_underline
wand
warning error
wrench
LIST
