#!/bin/sh
# Draws the picture of the About page: a card of form lines, one of them
# being moved by an arrow, with the program's name underneath. Re-run after changing it.
set -eu
cd "$(dirname "$0")"

font=/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf

convert -size 200x200 gradient:'#F4F8FD'-'#C9DBF1' \
    -fill '#00000030' -stroke none -draw 'roundrectangle 30,22 176,148 10,10' \
    -fill white -stroke '#1C3F9E' -strokewidth 2 -draw 'roundrectangle 24,16 170,142 10,10' \
    -stroke none \
    -fill '#FFD83A' -draw 'roundrectangle 38,32 54,48 3,3' \
    -fill '#2E9E3A' -draw 'roundrectangle 38,58 54,74 3,3' \
    -fill '#C82828' -draw 'roundrectangle 38,84 54,100 3,3' \
    -fill '#5AA0E0' -draw 'roundrectangle 38,110 54,126 3,3' \
    -fill '#B9C7DA' \
    -draw 'roundrectangle 62,35 126,45 4,4' \
    -draw 'roundrectangle 62,61 112,71 4,4' \
    -draw 'roundrectangle 62,87 122,97 4,4' \
    -draw 'roundrectangle 62,113 104,123 4,4' \
    -fill none -stroke '#F08A00' -strokewidth 5 \
    -draw 'path "M 132,40 C 170,40 170,92 142,92"' \
    -stroke none -fill '#F08A00' -draw 'polygon 128,92 144,83 144,101' \
    -font "$font" -pointsize 36 -gravity south \
    -fill '#FFFFFF' -annotate +1+13 'Velmora' \
    -fill '#0A1E5C' -annotate +0+15 'Velmora' \
    -colors 256 -strip -define png:exclude-chunks=date,time \
    PNG8:aboutpicture.png
