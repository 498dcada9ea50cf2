// How the open-database cache makes, opens and destroys the modules of each kind: one row
// per list of the cache, in the cache's order.
#pragma once

#include <cstdint>

class CContentModule;
struct DatabaseListEntry;

enum ModuleKindList : std::uint32_t {
    kCompanionList,
    kTextList,
    kCommentaryList,
    kLexiconList,
    kDictionaryList,
    kImageList,
    kConcordanceList,
    kExplorerList,
    kModuleKindCount
};

// Openers give 0 and the new open module in *out, or the module's own status (258 when the
// object can't be made) and leave *out alone. A null opener makes the kind unopenable.
using ModuleOpener = std::uint16_t (*)(const DatabaseListEntry* entry, CContentModule** out);
using ModulePartOpener = std::uint16_t (*)(const DatabaseListEntry* entry, std::uint32_t key, CContentModule** out);
// A part module made over the database object of `shared`, which must outlive it.
using SharedPartOpener = std::uint16_t (*)(CContentModule* shared, std::uint32_t key, CContentModule** out);
// Closes nothing: the module is closed before; the kind's own destructor runs.
using ModuleDestroyer = void (*)(CContentModule* module);

struct ModuleKindOps {
    std::uint32_t creator;
    ModuleOpener open;
    ModulePartOpener openPart;
    SharedPartOpener openOnShared;
    ModuleDestroyer destroy;
};

// The program's eight kinds.
const ModuleKindOps* ProgramModuleKinds();
