#!/usr/bin/env bash
# The tagged-export converter on a small export: Strong's tags glued to their words, the words
# of Christ as a red run, a chapter's verse-0 heading carried to its first verse, a subscription
# after its verse, a footnote that took the space before the next word, a title's own footnote.
# Usage: imp-tagged-test.sh REPO WORK_DIR
set -euo pipefail
repo="$1"
work="$2/imp-tagged"
rm -rf "$work"
mkdir -p "$work"
data="$repo/resources/bible/data"
cat > "$work/export.imp" <<'IMP'
$$$Psalms 119:0
<chapter n="119"/> <title><foreign>א ALEPH.</foreign></title>
$$$Psalms 119:1
<w lemma="strong:H0835">Blessed</w> <transChange type="added">are</transChange> the <w lemma="strong:H8549">undefiled</w>, who walk.
$$$John 3:1
There was a man of the <w lemma="strong:G5330">Pharisees</w>, named <w lemma="strong:G3530 strong:G3588">Nicodemus</w>:
$$$John 3:3
<w lemma="strong:G2424">Jesus</w> answered, <q marker="" who="Jesus">Verily, I say unto thee.</q> And<note placement="foot"><reference type="annotateRef">3:3 </reference>again: or, from above</note><w lemma="strong:G0846">he</w> saw.
$$$Romans 16:27
To God <w lemma="strong:G0281">Amen</w>. <chapter eID="Rom.16"/> <title>Written to the Romans from Corinthus.</title>
$$$Psalms 90:1
<title canonical="true" type="psalm">A Prayer by Moses.<note placement="foot">“אֱלֹהִ֑ים” (Elohim).</note></title> Lord, you.
IMP
awk -v CHAPTERS="$data/versification_book_chapters.txt" -v VERSES="$data/versification_chapter_verses.txt" \
    -v VERSES_OUT="$work/verses.tsv" -v NOTES_OUT="$work/strings.tsv" -f "$repo/scripts/imp-tagged-to-tsv.awk" \
    "$work/export.imp" 2>/dev/null
expected_verses='19	119	1	$@C_$@SaaaBlessed$@ZbCp $Iare$< the undefiled$@ZpQb, who walk.
43	3	1	$@C_There was a man of the Pharisees$@ZCsc, named Nicodemus$@ZzaY$@ZzgC:
43	3	3	Jesus$@ZwYG answered, $JVerily, I say unto thee.$< And$@Faaa he$@ZucU saw.
45	16	27	To God Amen$@ZtaD. $@Saab
19	90	1	$@C_$@SaacLord, you.'
expected_strings='S	א ALEPH.
F	again: or, from above
S	Written to the Romans from Corinthus.
F	“אֱלֹהִ֑ים” (Elohim).
S	A Prayer by Moses.$@Faab'
fail=0
[ "$(cat "$work/verses.tsv")" = "$expected_verses" ] || { echo "verse lines differ:"; cat "$work/verses.tsv"; fail=1; }
[ "$(cat "$work/strings.tsv")" = "$expected_strings" ] || { echo "strings differ:"; cat "$work/strings.tsv"; fail=1; }
exit $fail
