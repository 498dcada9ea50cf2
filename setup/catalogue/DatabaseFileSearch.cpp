// The database files below the installer's folder that setup.xml has not named already.
#include <memory_resource>
#include <string_view>
#include <unordered_set>

#include "setup/catalogue/Catalogue.h"
#include "setup/catalogue/DesktopFile.h"
#include "setup/catalogue/FileTreeWalker.h"
#include "setup/catalogue/SetupNames.h"

namespace {

// The source paths of the catalogue's present records, looked up once per found file: a
// record named from the installer's folder itself by its file there, with no path made.
struct CataloguedPaths {
    std::string base;  // the installer's folder and a separator
    std::unordered_set<std::string> others;
    std::pmr::monotonic_buffer_resource pool{};  // the entries of `files`, let go together
    std::pmr::unordered_set<std::string_view> files{&pool};  // the records' own `file` strings

    bool Contains(const std::string& path) const
    {
        return (path.starts_with(base) && files.contains(std::string_view(path).substr(base.size()))) ||
               (!others.empty() && others.contains(path));
    }
};

struct SearchContext {
    CataloguedPaths catalogued;
    Catalogue* candidates;
    ScanReport* report;
};

bool IsUncatalogued(const std::string& path, void* context)
{
    return !static_cast<const SearchContext*>(context)->catalogued.Contains(path);
}

bool OnFoundDatabaseFile(const std::string& path, void* context)
{
    auto* search = static_cast<SearchContext*>(context);
    SetupComponent candidate;
    std::size_t cut = path.rfind('/');
    candidate.sourceFolder = path.substr(0, cut + 1);
    candidate.file = path.substr(cut + 1);
    // The file's name becomes the device file's: one the device cannot hold stops no other copy.
    std::string fault = NameFault(candidate.file);
    DesktopFileFacts facts = InspectDesktopFile(candidate.sourceFolder, candidate.file);
    if (fault.empty() && facts.status != BeneathStatus::Opened && facts.status != BeneathStatus::Missing)
        fault = host::sys::BeneathStatusText(facts.status);
    else if (!fault.empty())
        fault = "has a name that " + fault;
    if (!fault.empty()) {
        if (search->report && !search->report->refusedPaths.contains(path))
            search->report->Refuse({}, path, fault);
        return true;
    }
    candidate.present = facts.status == BeneathStatus::Opened;
    candidate.size = facts.size;
    search->candidates->push_back(std::move(candidate));
    return true;
}

}  // namespace

void FindDatabaseFiles(const std::string& installerFolder, const Catalogue& catalogue, Catalogue* candidates,
                       ScanReport* report)
{
    candidates->clear();
    SearchContext context{{installerFolder + "/", {}}, candidates, report};
    context.catalogued.files.reserve(catalogue.size());
    for (const SetupComponent& record : catalogue) {
        if (!record.present)
            continue;
        if (record.sourceFolder == context.catalogued.base)
            context.catalogued.files.insert(record.file);
        else
            context.catalogued.others.insert(record.SourcePath());
    }
    FileTreeWalker(installerFolder, ".pdb", OnFoundDatabaseFile, &context, IsUncatalogued).Walk();
}
