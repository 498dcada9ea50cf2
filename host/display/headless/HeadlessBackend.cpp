/*
 * Queues a whole tap or key press at once, down before up, without waiting for the program between
 * the two.
 */
#include "host/display/headless/HeadlessBackend.h"

namespace host::display {

void ScriptTap(int x, int y)
{
    PushInput(InputEvent{InputKind::PenDown, x, y, 0});
    PushInput(InputEvent{InputKind::PenUp, x, y, 0});
}

void ScriptKey(int virtualKey)
{
    PushInput(InputEvent{InputKind::KeyDown, 0, 0, virtualKey});
    PushInput(InputEvent{InputKind::KeyUp, 0, 0, virtualKey});
}

}  // namespace host::display
