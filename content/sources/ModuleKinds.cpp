// The program's module kinds: each opened on its list entry's identity without a version
// check, and destroyed through its own class's destructor.
#include "content/sources/ModuleKinds.h"

#include <new>

#include "content/databases/CatalogueRecords.h"
#include "content/databases/DatabaseListEntry.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/CommentaryModule.h"
#include "content/modules/ConcordanceModule.h"
#include "content/modules/CrossReferenceModule.h"
#include "content/modules/DictionaryModule.h"
#include "content/modules/ExplorerModule.h"
#include "content/modules/ImageModule.h"
#include "content/modules/StrongsLexiconModule.h"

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

// Makes the module and opens it with `open`; a module that fails is closed and destroyed.
template <typename Module, typename OpenCall>
std::uint16_t MakeOpenModule(CContentModule** out, OpenCall&& open)
{
    Module* module = new (std::nothrow) Module;
    if (!module)
        return kNoMemory;
    if (!open(*module)) {
        const std::uint16_t status = module->Status();
        module->Close();
        DestroyModule<Module>(module);
        return status;
    }
    *out = module;
    return 0;
}

// Opened on the entry's identity without a version check.
template <typename Module>
std::uint16_t OpenModule(const DatabaseListEntry* entry, CContentModule** out)
{
    return MakeOpenModule<Module>(out, [entry](Module& module) { return module.Open(&entry->identity, 0, 0); });
}

// A part of the work on the entry's identity, by its part id.
template <typename Module>
std::uint16_t OpenModulePart(const DatabaseListEntry* entry, std::uint32_t key, CContentModule** out)
{
    return MakeOpenModule<Module>(
        out, [entry, key](Module& module) { return module.OpenPart(&entry->identity, key, 0, 0); });
}

// A dictionary part over the database object of an open module of the same work.
std::uint16_t OpenDictionaryPartOnShared(CContentModule* shared, std::uint32_t key, CContentModule** out)
{
    CDictionaryModule* module = new (std::nothrow) CDictionaryModule(shared->Database(), key);
    if (!module)
        return kNoMemory;
    if (!module->Load()) {
        module->Close();
        DestroyModule<CDictionaryModule>(module);
        return kModuleMalformed;
    }
    *out = module;
    return 0;
}

const ModuleKindOps kProgramKinds[kModuleKindCount] = {
    {kReaderCreator, OpenModule<CCrossReferenceModule>, nullptr, nullptr, DestroyModule<CCrossReferenceModule>},
    {kReaderCreator, OpenModule<CBibleTextModule>, nullptr, nullptr, DestroyModule<CBibleTextModule>},
    {kCommentaryCreator, OpenModule<CCommentaryModule>, nullptr, nullptr, DestroyModule<CCommentaryModule>},
    {kLexiconCreator, OpenModule<CStrongsLexiconModule>, OpenModulePart<CStrongsLexiconModule>, nullptr,
     DestroyModule<CStrongsLexiconModule>},
    {kDictionaryCreator, OpenModule<CDictionaryModule>, OpenModulePart<CDictionaryModule>, OpenDictionaryPartOnShared,
     DestroyModule<CDictionaryModule>},
    {kImageCreator, OpenModule<CImageModule>, nullptr, nullptr, DestroyModule<CImageModule>},
    {kConcordanceCreator, OpenModule<CConcordanceModule>, nullptr, nullptr, DestroyModule<CConcordanceModule>},
    {kExplorerCreator, OpenModule<CExplorerModule>, nullptr, nullptr, DestroyModule<CExplorerModule>},
};

}  // namespace

const ModuleKindOps* ProgramModuleKinds() { return kProgramKinds; }
