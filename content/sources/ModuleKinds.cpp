// The program's module kinds: each opened on its list entry's identity without a version
// check, and destroyed through its own class's destructor.
#include "content/sources/ModuleKinds.h"

#include <new>

#include "content/databases/CatalogueRecords.h"
#include "content/databases/DatabaseListEntry.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/CommentaryModule.h"
#include "content/modules/CrossReferenceModule.h"
#include "content/modules/ExplorerModule.h"

namespace {

constexpr std::uint16_t kNoMemory = 258;

// The kinds have no virtual destructor: each is destroyed as its own class, and its memory
// given back as new gave it.
template <typename Module>
void DestroyModule(CContentModule* module)
{
    Module* object = static_cast<Module*>(module);
    object->~Module();
    ::operator delete(static_cast<void*>(object));
}

template <typename Module>
std::uint16_t OpenModule(const DatabaseListEntry* entry, CContentModule** out)
{
    Module* module = new (std::nothrow) Module;
    if (!module)
        return kNoMemory;
    if (!module->Open(&entry->identity, 0, 0)) {
        const std::uint16_t status = module->Status();
        module->Close();
        DestroyModule<Module>(module);
        return status;
    }
    *out = module;
    return 0;
}

// The kinds whose classes are not part of the program yet have a creator (so that their
// lists exist) and no opener.
const ModuleKindOps kProgramKinds[kModuleKindCount] = {
    {kReaderCreator, OpenModule<CCrossReferenceModule>, nullptr, nullptr, DestroyModule<CCrossReferenceModule>},
    {kReaderCreator, OpenModule<CBibleTextModule>, nullptr, nullptr, DestroyModule<CBibleTextModule>},
    {kCommentaryCreator, OpenModule<CCommentaryModule>, nullptr, nullptr, DestroyModule<CCommentaryModule>},
    {kLexiconCreator, nullptr, nullptr, nullptr, nullptr},
    {kDictionaryCreator, nullptr, nullptr, nullptr, nullptr},
    {kImageCreator, nullptr, nullptr, nullptr, nullptr},
    {kConcordanceCreator, nullptr, nullptr, nullptr, nullptr},
    {kExplorerCreator, OpenModule<CExplorerModule>, nullptr, nullptr, DestroyModule<CExplorerModule>},
};

}  // namespace

const ModuleKindOps* ProgramModuleKinds() { return kProgramKinds; }
