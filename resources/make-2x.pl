#!/usr/bin/perl
# Draws the twice-size copy NAME@2x.xpm of every toolbar and dialog picture NAME.xpm, for screens
# scaled to 200 %. The pictures are pixel art, so each pixel becomes four by the Scale2x rule: a
# corner of the four takes a neighbour's colour where the two neighbours that meet at that corner
# agree, which smooths the stair steps of slopes and curves into finer ones. No colour is mixed, so
# the copy keeps the palette and the hard transparent edge of the original. Flat areas, straight
# edges and the square corners of boxes come out as a plain doubling: a corner is rounded only
# where an edge runs on diagonally through it.
# Re-run after changing or adding a picture:  resources/make-2x.pl
use strict;
use warnings;
use File::Basename qw(dirname);

chdir dirname($0) or die "cannot enter the resources folder: $!\n";

for my $in (sort glob '*.xpm') {
    next if $in =~ /\@2x\.xpm$/;
    (my $out = $in) =~ s/\.xpm$/\@2x.xpm/;
    open my $fh, '<', $in or die "$in: $!\n";
    my $text = do { local $/; <$fh> };
    close $fh;

    # The quoted strings in order: the values line, the colours, the rows.
    my @strings = $text =~ /"((?:[^"\\]|\\.)*)"/g;
    my ($w, $h, $ncolors, $cpp) = split ' ', shift @strings;
    die "$in: only one character per pixel is handled\n" unless $cpp == 1;
    my @colors = splice @strings, 0, $ncolors;
    my @rows = splice @strings, 0, $h;
    die "$in: expected $h rows of $w pixels\n" if grep { length != $w } @rows;

    my @px = map { [split //] } @rows;
    my $at = sub { # the pixel at x, y; outside the picture the nearest edge pixel
        my ($x, $y) = @_;
        $x = 0 if $x < 0;
        $x = $w - 1 if $x >= $w;
        $y = 0 if $y < 0;
        $y = $h - 1 if $y >= $h;
        return $px[$y][$x];
    };
    my @big;
    # A corner is rounded only where the edge goes on diagonally through it: at the corner of a
    # rectangle the diagonal neighbours differ from the pixel and the corner stays square.
    my $slope = sub { # pixel, x, y, and the direction of the edge through the corner
        my ($p, $x, $y, $dx, $dy) = @_;
        return $at->($x + $dx, $y - $dy) eq $p || $at->($x - $dx, $y + $dy) eq $p;
    };
    for my $y (0 .. $h - 1) {
        my (@top, @bottom);
        for my $x (0 .. $w - 1) {
            my $p = $px[$y][$x];
            my ($a, $b, $c, $d) = ($at->($x, $y - 1), $at->($x + 1, $y), $at->($x - 1, $y),
                                   $at->($x, $y + 1));
            my ($e1, $e2, $e3, $e4) = ($p) x 4;
            if ($a ne $d && $c ne $b) {
                $e1 = $a if $c eq $a && $slope->($p, $x, $y, 1, 1);
                $e2 = $b if $a eq $b && $slope->($p, $x, $y, -1, 1);
                $e3 = $c if $d eq $c && $slope->($p, $x, $y, -1, 1);
                $e4 = $d if $b eq $d && $slope->($p, $x, $y, 1, 1);
            }
            push @top, $e1, $e2;
            push @bottom, $e3, $e4;
        }
        push @big, join('', @top), join('', @bottom);
    }

    (my $name = $in) =~ s/\.xpm$//;
    open my $oh, '>', $out or die "$out: $!\n";
    print $oh "/* XPM */\n";
    print $oh "/* $in at twice its size, drawn by make-2x.pl */\n";
    print $oh "static const char *const ${name}_2x_xpm[] = {\n";
    print $oh join(",\n", map { "\"$_\"" } (join(' ', 2 * $w, 2 * $h, $ncolors, 1), @colors, @big));
    print $oh "\n};\n";
    close $oh;
    print "$out\n";
}
