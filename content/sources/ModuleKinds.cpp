// The program's module kinds: each opened on its list entry's identity without a version
// check, and destroyed through its own class's destructor.
#include "content/sources/ModuleKinds.h"

#include <new>

#include "content/databases/CatalogueRecords.h"
#include "content/databases/DatabaseListEntry.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/CrossReferenceModule.h"

namespace {

constexpr std::uint16_t kNoMemory = 258;

template <typename Module>
std::uint16_t OpenModule(const DatabaseListEntry* entry, CContentModule** out)
{
    Module* module = new (std::nothrow) Module;
    if (!module)
        return kNoMemory;
    if (!module->Open(&entry->identity, 0, 0)) {
        const std::uint16_t status = module->Status();
        module->Close();
        delete module;
        return status;
    }
    *out = module;
    return 0;
}

template <typename Module>
void DestroyModule(CContentModule* module)
{
    delete static_cast<Module*>(module);
}

// The kinds whose classes are not part of the program yet have a creator (so that their
// lists exist) and no opener.
const ModuleKindOps kProgramKinds[kModuleKindCount] = {
    {kReaderCreator, OpenModule<CCrossReferenceModule>, nullptr, nullptr, DestroyModule<CCrossReferenceModule>},
    {kReaderCreator, OpenModule<CBibleTextModule>, nullptr, nullptr, DestroyModule<CBibleTextModule>},
    {kCommentaryCreator, nullptr, nullptr, nullptr, nullptr},
    {kLexiconCreator, nullptr, nullptr, nullptr, nullptr},
    {kDictionaryCreator, nullptr, nullptr, nullptr, nullptr},
    {kImageCreator, nullptr, nullptr, nullptr, nullptr},
    {kConcordanceCreator, nullptr, nullptr, nullptr, nullptr},
    {kExplorerCreator, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

const ModuleKindOps* ProgramModuleKinds() { return kProgramKinds; }
