#!/bin/sh
# Writes the video channel's shipped sample clips (data/StreamingAssets/Video/Channel/): 20 s each, long
# enough to scrub through, small (160 x 90 at 10 frames a second, MPEG-4 part 2), drawn by FFmpeg's own
# test sources; and the sample story's night-sky film (8 s, 320 x 180, finer). Needs the ffmpeg program (Debian's `ffmpeg`).
set -eu
out="$(dirname "$0")/../data/StreamingAssets/Video/Channel"
seconds=20
clip() {
  ffmpeg -v error -y -f lavfi -i "$2" -t "$seconds" -c:v mpeg4 -q:v "${4:-20}" -g 100 -pix_fmt yuv420p -an "${3:-$out}/$1.mp4"
}
clip stars "mandelbrot=size=160x90:rate=10"
clip colours "testsrc=size=160x90:rate=10"
clip garden "gradients=size=160x90:rate=10:speed=0.05:c0=#3a8f3a:c1=#f6d34a:c2=#e0607e:nb_colors=3"
story="$(dirname "$0")/../data/StreamingAssets/Stories/LittleMoon/Video"
mkdir -p "$story"
seconds=8
clip night "gradients=size=320x180:rate=10:speed=0.08:c0=#101a4a:c1=#3b4fa8:c2=#f2e6a0:nb_colors=3" "$story" 6
