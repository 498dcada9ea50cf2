// Splitting text into runs of one script; a run of Greek or Hebrew goes through its font table.
#include "tools/mkmodule/ScriptRunText.h"

#include "tools/mkmodule/FontTableText.h"
#include "tools/mkmodule/Utf8CodePoint.h"

namespace {

// Cuts UTF-8 text into runs of one script and appends them in order to a single result. Western
// runs become Windows-1252 bytes; Greek and Hebrew runs become font-table bytes between $G or $H
// and a closing $<. Characters that cannot be converted are summed over the runs.
enum class Script { Western, Greek, Hebrew };

// Combining marks belong to the run they follow.
Script ScriptOf(char32_t c, Script current)
{
    if (IsHebrewCharacter(c))
        return Script::Hebrew;
    if (IsGreekCharacter(c))
        return Script::Greek;
    if (c >= 0x0300 && c <= 0x036F)
        return current;
    return Script::Western;
}

}  // namespace

ConversionResult Utf8ToScriptRuns(std::string_view utf8)
{
    ConversionResult result;
    std::size_t at = 0;
    while (at < utf8.size()) {
        std::size_t end = at, probe = at;
        // A combining mark that opens the text has no run to follow and counts as Western.
        const Script script = ScriptOf(NextCodePoint(utf8, &probe), Script::Western);
        while (end < utf8.size()) {
            probe = end;
            // The probe reads ahead while end moves only on a match, so the character that breaks
            // a run is left to open the next.
            if (ScriptOf(NextCodePoint(utf8, &probe), script) != script)
                break;
            end = probe;
        }
        const std::string_view run = utf8.substr(at, end - at);
        at = end;
        if (script == Script::Western) {
            ConversionResult western = Utf8ToWindows1252(run);
            // Tested before the count grows, so a later run cannot replace a character already
            // noted.
            if (result.lacking == 0)
                result.firstLacking = western.firstLacking;
            result.lacking += western.lacking;
            result.text.insert(result.text.end(), western.text.begin(), western.text.end());
            continue;
        }
        const FontTableRun encoded =
            EncodeForFontTable(run, script == Script::Hebrew ? ScriptFont::Hebrew : ScriptFont::PolytonicGreek);
        result.lacking += encoded.lacking;
        result.text.push_back('$');
        result.text.push_back(script == Script::Hebrew ? 'H' : 'G');
        result.text.insert(result.text.end(), encoded.bytes.begin(), encoded.bytes.end());
        result.text.push_back('$');
        result.text.push_back('<');
    }
    return result;
}
