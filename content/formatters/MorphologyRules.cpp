// The reset state of a highlight style.
#include "content/formatters/MorphologyRules.h"

void HighlightStyle::Reset()
{
    lineKind = 0;
    blend = 0;
    textColourPresent = backgroundPresent = lineColourPresent = 0;
    textColour = backgroundColour = lineColour = kDecoratorNoColour;
    flags = 0;
}
