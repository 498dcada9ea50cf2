// The run script's grammar; every line is checked before the run starts, so a typing
// mistake late in a script does not waste the steps before it.
#include "host/display/ScriptParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>

#include "host/sys/DeviceFolder.h"
#include "host/win/WinConstants.h"

namespace host::display {
namespace {

constexpr int kMaxCoordinate = 32767;  // what a pen message's point can carry
// One day, 86,400,000 ms, which fits in 32 bits.
constexpr std::uint32_t kMaxWaitMs = 24u * 60 * 60 * 1000;
constexpr int kMaxNotches = 100;  // a turn the wheel message's word carries

// The handheld's action (centre) key.
constexpr int kVirtualKeyAction = 0x86;

struct KeyName {
    std::string_view name;
    int virtualKey;
};

// Several names may share one code. Single letters are not listed, because VirtualKeyFromName
// handles them before it searches here.
constexpr KeyName kKeyNames[] = {
    {"BACK", VK_BACK},      {"TAB", VK_TAB},         {"RETURN", VK_RETURN},  {"ENTER", VK_RETURN},
    {"SHIFT", VK_SHIFT},    {"CONTROL", VK_CONTROL}, {"MENU", VK_MENU},      {"ESCAPE", VK_ESCAPE},
    {"SPACE", VK_SPACE},    {"PRIOR", VK_PRIOR},     {"PAGEUP", VK_PRIOR},   {"NEXT", VK_NEXT},
    {"PAGEDOWN", VK_NEXT},  {"END", VK_END},         {"HOME", VK_HOME},      {"LEFT", VK_LEFT},
    {"UP", VK_UP},          {"RIGHT", VK_RIGHT},     {"DOWN", VK_DOWN},      {"DELETE", VK_DELETE},
    {"F1", VK_F1},          {"F2", VK_F2},           {"F3", VK_F3},          {"F4", VK_F4},
    {"APP1", VK_APP1},      {"APP2", VK_APP2},       {"APP3", VK_APP3},      {"APP4", VK_APP4},
    {"PERIOD", VK_OEM_PERIOD}, {"ACTION", kVirtualKeyAction},
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Carriage returns are stripped as well, so a script with CRLF line ends reads the same as one
// with LF.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (IsBlank(text.front()) || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The words are views into `text` and hold only as long as it does.
std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        std::size_t start = i;
        while (i < text.size() && !IsBlank(text[i]))
            ++i;
        // Trailing blanks end in an empty run, which is not a word.
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

template <typename Number>
bool ParseNumber(std::string_view text, Number low, Number high, Number* out)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12px" stops at the p and is refused. `*out` is written only
    // on success.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return false;
    *out = value;
    return true;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters of `b` as `a` has.
    // The casts are needed because toupper is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// Reads one line into `step`; the empty text when it reads, else what is wrong with it.
std::string ReadStep(std::string_view line, ScriptStep* step)
{
    const std::vector<std::string_view> words = Words(line);
    // Needs a line with at least one word that starts at its first character; ParseScript trims
    // each line and skips empty ones before calling.
    const std::string_view name = words.front();
    // The text after the step's name, as written (text and file names may hold blanks).
    const std::string_view rest = Trim(line.substr(name.size()));
    const std::size_t arguments = words.size() - 1;

    // Each point takes two numbers, stored in the order x1, y1, x2, y2: "drag 10 20 30 40" goes
    // from (10, 20) to (30, 40). The first bad number ends the reading and is named in the error.
    auto points = [&](int count) -> std::string {
        if (arguments != std::size_t(count) * 2)
            return std::string(name) + (count == 1 ? " takes X and Y" : " takes X1 Y1 X2 Y2");
        int* fields[] = {&step->x1, &step->y1, &step->x2, &step->y2};
        for (std::size_t i = 0; i < arguments; ++i)
            if (!ParseNumber(words[i + 1], 0, kMaxCoordinate, fields[i]))
                return "'" + std::string(words[i + 1]) + "' is not a screen coordinate";
        return {};
    };

    if (name == "tap" || name == "hold") {
        step->kind = name == "tap" ? ScriptStepKind::Tap : ScriptStepKind::Hold;
        return points(1);
    }
    if (name == "drag") {
        step->kind = ScriptStepKind::Drag;
        return points(2);
    }
    if (name == "key" || name == "keydown" || name == "keyup") {
        step->kind = name == "key" ? ScriptStepKind::Key : name == "keydown" ? ScriptStepKind::KeyDown : ScriptStepKind::KeyUp;
        if (arguments != 1)
            return std::string(name) + " takes one key name or virtual-key code";
        // A number is tried before a name, so "key 5" means code 5, not the digit's key. "key 300"
        // is out of range, falls through to the name search and is reported as an unknown key.
        if (ParseNumber(words[1], 1, 254, &step->key))
            return {};
        step->key = VirtualKeyFromName(words[1]);
        return step->key != 0 ? std::string() : "unknown key '" + std::string(words[1]) + "'";
    }
    if (name == "wheel") {
        step->kind = ScriptStepKind::Wheel;
        // The count is tested first, so words[3] is read only when it exists. Zero lies within the
        // range and is refused separately.
        if (arguments != 3 || !ParseNumber(words[3], -kMaxNotches, kMaxNotches, &step->notches) || step->notches == 0)
            return "wheel takes X, Y and the notches turned, 1 to " + std::to_string(kMaxNotches) +
                   " away from the user or -1 to -" + std::to_string(kMaxNotches) + " towards";
        // "wheel 120 160 -2" puts 120 in x1, 160 in y1 and -2 in notches.
        for (int i : {1, 2})
            if (!ParseNumber(words[i], 0, kMaxCoordinate, i == 1 ? &step->x1 : &step->y1))
                return "'" + std::string(words[i]) + "' is not a screen coordinate";
        return {};
    }
    if (name == "text") {
        step->kind = ScriptStepKind::Text;
        if (rest.empty())
            return "text takes the characters to type";
        step->text = host::sys::FromUtf8(rest);
        // The converter marks what it cannot read with U+FFFD; typed on purpose it is fine.
        const bool replaced = step->text.find(u'\uFFFD') != std::u16string::npos;
        // The three bytes are U+FFFD in UTF-8. When the result holds that character but the source
        // does not, the converter put it there for bytes it could not read.
        if (replaced && rest.find("\xEF\xBF\xBD") == std::string_view::npos)
            return "the text is not UTF-8";
        return {};
    }
    if (name == "wait") {
        step->kind = ScriptStepKind::Wait;
        // The number is read as unsigned, so a minus sign is refused by the conversion itself.
        if (arguments != 1 || !ParseNumber(words[1], std::uint32_t(0), kMaxWaitMs, &step->ms))
            return "wait takes milliseconds, 0 to " + std::to_string(kMaxWaitMs);
        return {};
    }
    if (name == "snapshot") {
        step->kind = ScriptStepKind::Snapshot;
        step->path = std::string(rest);
        // Five characters are the least that leave a name before the extension: "a.png" passes,
        // ".png" does not. The size test also keeps `rest.size() - 4` from wrapping below zero.
        if (rest.size() < 5 || !EqualNoCase(rest.substr(rest.size() - 4), ".png"))
            return "snapshot takes a file name ending in .png";
        return {};
    }
    if (name == "check") {
        step->kind = ScriptStepKind::Check;
        return arguments == 0 ? std::string() : "check takes nothing";
    }
    if (name == "quit" || name == "showboxes") {
        step->kind = name == "quit" ? ScriptStepKind::Quit : ScriptStepKind::ShowBoxes;
        return arguments == 0 ? std::string() : std::string(name) + " takes nothing";
    }
    return "unknown step '" + std::string(name) + "'";
}

}  // namespace

// Returns 0 for an unknown name, which ReadStep can tell from a real key because the codes it
// accepts as numbers start at 1.
int VirtualKeyFromName(std::string_view name)
{
    // Letters are their upper-case characters, as on the keyboard.
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
        return std::toupper(static_cast<unsigned char>(name[0]));
    for (const KeyName& key : kKeyNames)
        if (EqualNoCase(key.name, name))
            return key.virtualKey;
    return 0;
}

ParsedScript ParseScript(std::string_view text)
{
    ParsedScript script;
    int lineNumber = 0;
    // The second condition lets an empty script through once, as a single blank line that adds
    // neither a step nor an error.
    while (!text.empty() || lineNumber == 0) {
        // A last line without a newline makes find return npos, which min turns into the text's
        // size. For "tap 1 2" `end` is 7, and the clamp below removes 7 characters rather than 8.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        // Counted before blank lines and comments are skipped, so reported numbers match the
        // script as an editor shows it.
        ++lineNumber;
        if (line.empty() || line.front() == '#')
            continue;
        ScriptStep step;
        step.line = lineNumber;
        step.source = std::string(line);
        // A bad line is reported and reading goes on, so one pass finds the errors of the whole
        // script. Its half-filled step is dropped.
        if (std::string error = ReadStep(line, &step); !error.empty())
            script.errors.push_back("line " + std::to_string(lineNumber) + ": " + error);
        else
            script.steps.push_back(std::move(step));
    }
    return script;
}

ParsedScript ReadScriptFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ParsedScript script;
        // Goes into the same list as the grammar's errors, without a line number, so callers have
        // only `errors` to test.
        script.errors.push_back("cannot be read");
        return script;
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The views taken while parsing end with this call; the steps keep their own copies of the
    // source line, text and path, so `text` may go.
    return ParseScript(text);
}

}  // namespace host::display
