// A search through the main Bible's verses in its book order, after a verse and round past
// the end to the start, that ends where it began: a Bible where nothing matches still ends.
#pragma once

#include <functional>

#include "PAL/system/PalTypes.h"
#include "content/references/BookTableView.h"

class Versification;

// The first verse after start that matches, start itself last; kNoVerse when none does.
u16 FindNextVerseRound(const Versification& versification, BookTable bookTable, u16 start,
                       const std::function<bool(u16)>& matches);
