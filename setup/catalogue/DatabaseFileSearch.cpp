// The database files below the installer's folder that setup.xml has not named already.
#include <unordered_set>

#include "setup/catalogue/Catalogue.h"
#include "setup/catalogue/DesktopFile.h"
#include "setup/catalogue/FileTreeWalker.h"

namespace {

struct SearchContext {
    // The source paths of the catalogue's present records, looked up once per found file.
    std::unordered_set<std::string> catalogued;
    Catalogue* candidates;
};

bool OnFoundDatabaseFile(const std::string& path, void* context)
{
    auto* search = static_cast<SearchContext*>(context);
    if (search->catalogued.contains(path))
        return true;
    SetupComponent candidate;
    std::size_t cut = path.rfind('/');
    candidate.sourceFolder = path.substr(0, cut + 1);
    candidate.file = path.substr(cut + 1);
    DesktopFileFacts facts = InspectDesktopFile(candidate.sourceFolder, candidate.file);
    candidate.present = facts.status == BeneathStatus::Opened;
    candidate.size = facts.size;
    search->candidates->push_back(std::move(candidate));
    return true;
}

}  // namespace

void FindDatabaseFiles(const std::string& installerFolder, const Catalogue& catalogue, Catalogue* candidates)
{
    candidates->clear();
    SearchContext context{{}, candidates};
    for (const SetupComponent& record : catalogue)
        if (record.present)
            context.catalogued.insert(record.SourcePath());
    FileTreeWalker(installerFolder, ".pdb", OnFoundDatabaseFile, &context).Walk();
}
