// The installer's catalogue and how it is built: the records of setup.xml, the database
// files found below the installer's folder, and the descriptions embedded in them.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "setup/catalogue/ScanReport.h"
#include "setup/catalogue/SetupComponent.h"
#include "setup/catalogue/WorkPump.h"

using Catalogue = std::vector<SetupComponent>;

// A file shorter than a database's header (its name, attributes, dates, types and an empty
// record list) cannot be a database.
constexpr std::uint64_t kSmallestDatabaseBytes = 78;
std::string TooShortReason(std::uint64_t size);

// Appends the records of "<installerFolder>/setup.xml"; false when it could not be read.
// A record is left out, and told in the report, when its file or folder is not a plain
// relative name, its file is reached through a link or is not a regular file, or a
// database's file is too short to be one.
bool LoadSetupXml(const std::string& installerFolder, Catalogue* catalogue, ScanReport* report = nullptr);

// The "*.pdb" files below the installer's folder that no present record names, as
// candidates without a kind. A link, a pipe or another file that is not a regular one, and a
// file whose name the device cannot hold, are left out and told in the report.
void FindDatabaseFiles(const std::string& installerFolder, const Catalogue& catalogue, Catalogue* candidates,
                       ScanReport* report = nullptr);

// Reads the description embedded in the candidate's file into it. False when the candidate
// is to be dropped: the file cannot be opened, or its description is malformed or too large,
// or names a folder that is not plain, or the file is too short to be a database (each but
// the first told in the report). A file without a description stays as it is.
bool ParseEmbeddedSetupData(const std::string& path, ProgressCallback callback, void* context,
                            SetupComponent* record, ScanReport* report = nullptr);

// The first record of the kind with exactly that name, or null.
const SetupComponent* FindComponent(const Catalogue& catalogue, int kind, const std::string& name);

// FindComponent's answers for every name of the kind at once, for work that looks up many
// names (each database's fonts): one pass over the catalogue instead of one per name.
std::unordered_map<std::string, const SetupComponent*> FirstComponentsByName(const Catalogue& catalogue, int kind);
