# Punctuation in article text as print sets it, for the converters of the demo's articles (given
# to awk with -f before the converter): no space before ";,.:?!)" (a space there that a word
# follows goes after the mark instead: " .Brothers" gives ". Brothers"), and the mark right
# after an italic or bold run goes inside the run ("$IGod$<;" gives "$IGod;$<"), where the
# slant of the italic word leaves no gap before it.
function tidy_punctuation(t,    out, mark, run, ends) {
    out = ""
    while (match(t, / +[;,.:?!)]/)) {
        mark = substr(t, RSTART + RLENGTH - 1, 1)
        out = out substr(t, 1, RSTART - 1) mark
        t = substr(t, RSTART + RLENGTH)
        if (t ~ /^[A-Za-z0-9(]/)
            out = out " "
    }
    t = out t
    out = ""
    while (match(t, /\$[IA][^$]*\$<[;,.:?!)]+/)) {
        run = substr(t, RSTART, RLENGTH)
        ends = index(run, "$<")
        out = out substr(t, 1, RSTART - 1) substr(run, 1, ends - 1) substr(run, ends + 2) "$<"
        t = substr(t, RSTART + RLENGTH)
    }
    return out t
}
