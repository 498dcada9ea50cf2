// The database files below the installer's folder that setup.xml has not named already.
#include "setup/catalogue/Catalogue.h"
#include "setup/catalogue/DesktopFile.h"
#include "setup/catalogue/FileTreeWalker.h"

namespace {

struct SearchContext {
    const Catalogue* catalogue;
    Catalogue* candidates;
};

bool OnFoundDatabaseFile(const std::string& path, void* context)
{
    auto* search = static_cast<SearchContext*>(context);
    for (const SetupComponent& record : *search->catalogue)
        if (record.present && record.SourcePath() == path)
            return true;
    SetupComponent candidate;
    std::size_t cut = path.rfind('/');
    candidate.sourceFolder = path.substr(0, cut + 1);
    candidate.file = path.substr(cut + 1);
    candidate.present = DesktopFileExists(path);
    candidate.size = candidate.present ? DesktopFileSize(path) : 0;
    search->candidates->push_back(std::move(candidate));
    return true;
}

}  // namespace

void FindDatabaseFiles(const std::string& installerFolder, const Catalogue& catalogue, Catalogue* candidates)
{
    candidates->clear();
    SearchContext context{&catalogue, candidates};
    FileTreeWalker(installerFolder, ".pdb", OnFoundDatabaseFile, &context).Walk();
}
