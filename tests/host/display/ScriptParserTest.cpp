/*
 * Feeds script text to the parser and checks the steps and the error messages that come back. Two
 * tables hold one-line scripts, the first of lines that give exactly one step and the second of
 * lines that give exactly one error. The later tests cover what a single line can't show: line
 * numbering, carrying on after a bad line, and reading from a file. Small builders make the
 * expected steps, which are compared whole with the parsed ones.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/display/ScriptParser.h"
#include "host/win/WinConstants.h"

using host::display::ParsedScript;
using host::display::ScriptStep;
using host::display::ScriptStepKind;

namespace {

// Fields not set here keep ScriptStep's defaults, and the line is 1 because each expected step
// comes from a one-line script. Builders and tests add the fields their kind needs.
ScriptStep Step(ScriptStepKind kind, std::string source)
{
    ScriptStep step;
    step.kind = kind;
    step.line = 1;
    step.source = std::move(source);
    return step;
}

// The second point defaults to 0, 0, which is what steps with a single point, such as tap and
// hold, are expected to carry.
ScriptStep Points(ScriptStepKind kind, std::string source, int x1, int y1, int x2 = 0, int y2 = 0)
{
    ScriptStep step = Step(kind, std::move(source));
    step.x1 = x1;
    step.y1 = y1;
    step.x2 = x2;
    step.y2 = y2;
    return step;
}

// The kind comes last with a default, so that keydown and keyup can share the builder with the
// plain key step.
ScriptStep Key(std::string source, int key, ScriptStepKind kind = ScriptStepKind::Key)
{
    ScriptStep step = Step(kind, std::move(source));
    step.key = key;
    return step;
}

}  // namespace

TEST(ScriptParser, EachStepLineReadsIntoItsStep)
{
    ScriptStep text = Step(ScriptStepKind::Text, "text  In the beginning  ");
    // The source loses the blanks at the line's end but keeps the double space inside. The text to
    // type loses both, so it starts at "In".
    text.source = "text  In the beginning";
    text.text = u"In the beginning";
    // A # begins a comment at the start of a line, but inside a text step it is typed like other
    // characters. The text is held as UTF-16 while the source stays UTF-8.
    ScriptStep greek = Step(ScriptStepKind::Text, "text λόγος # not a comment");
    greek.text = u"λόγος # not a comment";
    ScriptStep wait = Step(ScriptStepKind::Wait, "wait 1500");
    wait.ms = 1500;
    // The path is the rest of the line, so it may hold spaces, and the .png ending is matched in
    // either case.
    ScriptStep snapshot = Step(ScriptStepKind::Snapshot, "snapshot out/first screen.PNG");
    snapshot.path = "out/first screen.PNG";
    ScriptStep down = Points(ScriptStepKind::Wheel, "wheel 530 300 -3", 530, 300);
    down.notches = -3;
    // 100 is the largest turn accepted, and 0 0 the smallest point; the error table tries 101 and
    // -1.
    ScriptStep up = Points(ScriptStepKind::Wheel, "wheel 0 0 100", 0, 0);
    up.notches = 100;

    // Key names match in any case ("return", "PageDown"), and a letter gives its capital's code,
    // so "key g" is 'G'. The hold line shows that tabs, blanks and a carriage return around a step
    // are stripped from its source too.
    const struct {
        std::string line;
        ScriptStep step;
    } cases[] = {
        {"tap 10 20", Points(ScriptStepKind::Tap, "tap 10 20", 10, 20)},
        {"\t hold 0 319 \r", Points(ScriptStepKind::Hold, "hold 0 319", 0, 319)},
        {"drag 5 6 200 7", Points(ScriptStepKind::Drag, "drag 5 6 200 7", 5, 6, 200, 7)},
        {"key return", Key("key return", VK_RETURN)},
        {"key PageDown", Key("key PageDown", VK_NEXT)},
        {"key APP3", Key("key APP3", VK_APP3)},
        {"key g", Key("key g", 'G')},
        {"key 190", Key("key 190", 190)},
        {"key 5", Key("key 5", 5)},  // a number is a virtual-key code, not a digit
        {"keydown DOWN", Key("keydown DOWN", VK_DOWN, ScriptStepKind::KeyDown)},
        {"keyup 193", Key("keyup 193", VK_APP1, ScriptStepKind::KeyUp)},
        {"text  In the beginning  ", text},
        {"text λόγος # not a comment", greek},
        {"wait 1500", wait},
        {"wheel 530 300 -3", down},
        {"wheel 0 0 100", up},
        {"snapshot out/first screen.PNG", snapshot},
        {"showboxes", Step(ScriptStepKind::ShowBoxes, "showboxes")},
        {"quit", Step(ScriptStepKind::Quit, "quit")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ParsedScript script = host::display::ParseScript(c.line);
        EXPECT_TRUE(script.errors.empty()) << (script.errors.empty() ? "" : script.errors.front());
        // Stops here when the count is wrong, since front() on an empty vector is undefined.
        ASSERT_EQ(script.steps.size(), 1u);
        EXPECT_EQ(script.steps.front(), c.step);
    }
}

TEST(ScriptParser, ALineThatCannotBeReadIsAnErrorWithItsNumber)
{
    // Step words are matched by case, unlike key names, so "Tap" is unknown. Several lines sit
    // just outside a limit: 86400001 is one millisecond more than a day, and a wheel turn of 0 or
    // 101 is refused. In "\xC3(" the first byte opens a two-byte UTF-8 sequence that the bracket
    // can't finish. A bad wheel point gets the coordinate message, not the wheel one.
    const struct {
        std::string line;
        std::string error;
    } cases[] = {
        {"tapp 1 2", "line 1: unknown step 'tapp'"},
        {"Tap 1 2", "line 1: unknown step 'Tap'"},
        {"tap 1", "line 1: tap takes X and Y"},
        {"hold 1 2 3", "line 1: hold takes X and Y"},
        {"drag 1 2 3", "line 1: drag takes X1 Y1 X2 Y2"},
        {"tap -1 2", "line 1: '-1' is not a screen coordinate"},
        {"tap 1 2x", "line 1: '2x' is not a screen coordinate"},
        {"tap 1 40000", "line 1: '40000' is not a screen coordinate"},
        {"key", "line 1: key takes one key name or virtual-key code"},
        {"key A B", "line 1: key takes one key name or virtual-key code"},
        {"key HYPER", "line 1: unknown key 'HYPER'"},
        {"key 0", "line 1: unknown key '0'"},
        {"key 255", "line 1: unknown key '255'"},
        {"text", "line 1: text takes the characters to type"},
        {"text \xC3(", "line 1: the text is not UTF-8"},
        {"wait", "line 1: wait takes milliseconds, 0 to 86400000"},
        {"wait 2s", "line 1: wait takes milliseconds, 0 to 86400000"},
        {"wait 86400001", "line 1: wait takes milliseconds, 0 to 86400000"},
        {"wheel 1 2", "line 1: wheel takes X, Y and the notches turned, 1 to 100 away from the user or -1 to -100 towards"},
        {"wheel 1 2 0", "line 1: wheel takes X, Y and the notches turned, 1 to 100 away from the user or -1 to -100 towards"},
        {"wheel 1 2 101", "line 1: wheel takes X, Y and the notches turned, 1 to 100 away from the user or -1 to -100 towards"},
        {"wheel -1 2 1", "line 1: '-1' is not a screen coordinate"},
        {"snapshot", "line 1: snapshot takes a file name ending in .png"},
        {"snapshot shot.jpg", "line 1: snapshot takes a file name ending in .png"},
        {"snapshot .png", "line 1: snapshot takes a file name ending in .png"},
        {"quit now", "line 1: quit takes nothing"},
        {"showboxes all", "line 1: showboxes takes nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ParsedScript script = host::display::ParseScript(c.line);
        // A line in error leaves no half-filled step behind.
        EXPECT_TRUE(script.steps.empty());
        EXPECT_EQ(script.errors, std::vector<std::string>{c.error});
    }
}

TEST(ScriptParser, BlankLinesAndCommentsCountButGiveNoSteps)
{
    const ParsedScript script = host::display::ParseScript(
        "# open the first screen\n\n   \r\ntap 1 2\n  # indented comment\nwiat 5\nquit\nkey\n");
    ASSERT_EQ(script.steps.size(), 2u);
    EXPECT_EQ(script.steps[0].line, 4);
    EXPECT_EQ(script.steps[1].line, 7);
    EXPECT_EQ(script.steps[1].kind, ScriptStepKind::Quit);
    // Every bad line is named, not only the first.
    EXPECT_EQ(script.errors, (std::vector<std::string>{"line 6: unknown step 'wiat'",
                                                       "line 8: key takes one key name or virtual-key code"}));
    EXPECT_TRUE(host::display::ParseScript("").steps.empty());
    EXPECT_TRUE(host::display::ParseScript("").errors.empty());
}

TEST(ScriptParser, AFileIsReadWholeAndAMissingOneIsAnError)
{
    const std::string path = testing::TempDir() + "script_parser_test.script";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("wait 10\nsnapshot a.png\n", file);
    // Closing flushes the text to disk, so it has to come before the parser opens the same path.
    std::fclose(file);
    const ParsedScript script = host::display::ReadScriptFile(path.c_str());
    EXPECT_TRUE(script.errors.empty());
    ASSERT_EQ(script.steps.size(), 2u);
    EXPECT_EQ(script.steps[1].path, "a.png");
    // Removing the file also sets up the next check, which reads the same path again, now missing.
    std::remove(path.c_str());

    const ParsedScript missing = host::display::ReadScriptFile(path.c_str());
    EXPECT_TRUE(missing.steps.empty());
    // No line was read, so the message carries no line number.
    EXPECT_EQ(missing.errors, std::vector<std::string>{"cannot be read"});
}
