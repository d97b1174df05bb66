#!/usr/bin/env bash
# Speaks every character's voice clips into content/voices/<who>_<clip>.ogg.
#   tools/sound/make_voices.sh
# Needs espeak-ng, sox (no dither, so output repeats exactly) and oggenc.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=content/voices
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# who | espeak voice | pitch (0-99) | words per minute | extra sox effects
voices=(
  "hero|en-us+m3|58|175|"
  "elder|en-gb+grandpa|38|125|tremolo 6 30"
  "farmer|en-us+f4|70|165|"
  "miner|en-gb-scotland+m7|22|145|pitch -200 bass +4"
  "greeter|en-us+f2|62|170|"
  "villager|en-gb+grandma|55|150|"
  "rover|en-us+m1|48|190|"
  "gramble|en-gb+croak|30|115|tremolo 5 25"
  "orvik|en-gb-x-rp+m5|26|140|bass +3"
  "dog|en-us+m3|70|200|pitch 300"
  "pibble|en-us+f5|90|220|pitch 500"
)

# clip name | text.  Babble clips are nonsense syllables for dialogue lines.
clips=(
  "hey|Hey!"
  "hmm|Hmmm."
  "oh|Oh!"
  "thanks|Thanks!"
  "okay|Okay."
  "huh|Huh?"
  "babble_1|bah dee lo ma"
  "babble_2|wim pa tu kee"
  "babble_3|doh ba nay ri"
)

# The dog and pibble say their own words for the same clip names.
dog_clips=(
  "hey|Woof!" "hmm|Hrrmm." "oh|Arf!" "thanks|Woof woof!" "okay|Ruff." "huh|Rrr?"
  "babble_1|arf arf" "babble_2|wuff wuff" "babble_3|yip yip yip"
)
pibble_clips=(
  "hey|Boing!" "hmm|Hmm hmm." "oh|Ooh!" "thanks|Yippee!" "okay|Okie!" "huh|Huh?"
  "babble_1|bibble bobble" "babble_2|pip pip boing" "babble_3|wibble wobble"
)

for v in "${voices[@]}"; do
  IFS='|' read -r who voice pitch speed fx <<<"$v"
  case "$who" in
    dog) words=("${dog_clips[@]}") ;;
    pibble) words=("${pibble_clips[@]}") ;;
    *) words=("${clips[@]}") ;;
  esac
  for c in "${words[@]}"; do
    IFS='|' read -r clip text <<<"$c"
    raw="$tmp/$who-$clip.wav"
    espeak-ng -v "$voice" -p "$pitch" -s "$speed" -w "$raw" "$text"
    # mono 22 kHz, leading/trailing silence cut, peak-normalised, short fade-out
    # shellcheck disable=SC2086
    sox -D -V1 "$raw" -r 22050 -c 1 -b 16 "$tmp/$who-$clip.clean.wav" \
      silence 1 0.01 0.5% reverse silence 1 0.01 0.5% fade t 0.03 reverse $fx norm -1
    oggenc -Q -q 0 --serial 1 -o "$out/$who-$clip.tmp" "$tmp/$who-$clip.clean.wav"
    mv "$out/$who-$clip.tmp" "$out/${who}_${clip}.ogg"
  done
done
echo "$(ls "$out" | wc -l) voice clips in $out"
