#!/bin/sh
# Draws the picture of the About page: a card of form lines, one of them
# being moved by an arrow, with the program's name underneath. It is drawn twice from the same
# figures: aboutpicture.png at 200 by 200 and aboutpicture@2x.png at 400 by 400 for screens
# scaled to 200 %, where every line and letter is drawn at that size, not enlarged.
# Re-run after changing it.
set -eu
cd "$(dirname "$0")"

font=/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf

# Every number in the arguments times the scale k: "30,22 176,148" -> "60,44 352,296" for k=2.
s() {
    echo "$*" | awk -v k="$k" '{
        for (i = 1; i <= NF; i++) {
            n = split($i, part, ",")
            out = ""
            for (j = 1; j <= n; j++)
                out = out (j > 1 ? "," : "") (part[j] ~ /^[0-9]+$/ ? part[j] * k : part[j])
            $i = out
        }
        print
    }'
}

draw() { # scale output
    k=$1
    convert -size "$(s 200)x$(s 200)" gradient:'#F4F8FD'-'#C9DBF1' \
        -fill '#00000030' -stroke none -draw "roundrectangle $(s 30,22 176,148 10,10)" \
        -fill white -stroke '#1C3F9E' -strokewidth "$(s 2)" \
        -draw "roundrectangle $(s 24,16 170,142 10,10)" \
        -stroke none \
        -fill '#FFD83A' -draw "roundrectangle $(s 38,32 54,48 3,3)" \
        -fill '#2E9E3A' -draw "roundrectangle $(s 38,58 54,74 3,3)" \
        -fill '#C82828' -draw "roundrectangle $(s 38,84 54,100 3,3)" \
        -fill '#5AA0E0' -draw "roundrectangle $(s 38,110 54,126 3,3)" \
        -fill '#B9C7DA' \
        -draw "roundrectangle $(s 62,35 126,45 4,4)" \
        -draw "roundrectangle $(s 62,61 112,71 4,4)" \
        -draw "roundrectangle $(s 62,87 122,97 4,4)" \
        -draw "roundrectangle $(s 62,113 104,123 4,4)" \
        -fill none -stroke '#F08A00' -strokewidth "$(s 5)" \
        -draw "path \"$(s M 132,40 C 170,40 170,92 142,92)\"" \
        -stroke none -fill '#F08A00' -draw "polygon $(s 128,92 144,83 144,101)" \
        -font "$font" -pointsize "$(s 36)" -gravity south \
        -fill '#FFFFFF' -annotate "+$(s 1)+$(s 13)" 'Velmora' \
        -fill '#0A1E5C' -annotate "+0+$(s 15)" 'Velmora' \
        -colors 256 -strip -define png:exclude-chunks=date,time \
        "PNG8:$2"
}

draw 1 aboutpicture.png
draw 2 aboutpicture@2x.png
