// One step of a scripted run (--script=FILE): input given to the program, time passed
// on its virtual clock, a snapshot taken, the screen's layout checked, or the end of the run.
#pragma once

#include <cstdint>
#include <string>

namespace host::display {

// KeyDown and KeyUp press or release a key alone: a key-down while it is down repeats.
// ShowBoxes: from there on a message box is drawn and waits for the steps after it.
enum class ScriptStepKind { Tap, Hold, Drag, Key, KeyDown, KeyUp, Text, Wheel, Wait, Snapshot, Check, ShowBoxes, Quit };

struct ScriptStep {
    ScriptStepKind kind = ScriptStepKind::Quit;
    int line = 0;        // in the script file, from 1
    std::string source;  // the line as written, for messages
    int x1 = 0;          // screen point of a tap or hold, start of a drag
    int y1 = 0;
    int x2 = 0;  // end of a drag
    int y2 = 0;
    int key = 0;           // virtual-key code
    int notches = 0;       // of the wheel, above 0 away from the user
    std::u16string text;   // typed characters
    std::uint32_t ms = 0;  // virtual time to pass
    std::string path;      // snapshot file

    bool operator==(const ScriptStep&) const = default;
};

}  // namespace host::display
