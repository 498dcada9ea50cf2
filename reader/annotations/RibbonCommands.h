// The ribbon commands of the Read menu: the ribbons form with its Go To, and the id of a new
// ribbon mark.
#pragma once

#include "PAL/system/PalTypes.h"

class CAnnotationCommandHost;
class CRibbonList;

// Runs form 2300; Go To shows the chosen ribbon, anything else shows the current history item
// again, moved to its ribbon's verse (or erased when its ribbon went).
void RibbonMarksCommand(CAnnotationCommandHost& app);

// An id no ribbon has, never 0 (the reading ribbon's). The draws come from one generator
// seeded once, so ids made in the same second differ; when they keep colliding the smallest
// free id is taken, so the search always ends.
u32 NewRibbonId(const CRibbonList& ribbons);
