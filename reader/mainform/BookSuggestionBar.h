// The bar under the panes that offers the books matching what direct verse entry has typed.
#pragma once

#include "PAL/gadgets/ButtonBarGadget.h"

constexpr u16 kBookSuggestionBarID = 1010;

class CBookSuggestionBar : public CButtonBarGadget {
public:
    explicit CBookSuggestionBar(CPALForm* form) : CButtonBarGadget(form, kBookSuggestionBarID) {}
};
