// What the copy page copies and where, worked out before the first byte moves: each ticked,
// present database followed by the present fonts it requires; a file listed many times is
// copied once, and of two files that would become one device file the first is kept and the
// other told.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "setup/catalogue/Catalogue.h"

struct PlannedCopy {
    const SetupComponent* record;
    std::u16string destination;  // empty when a name is not plain: the copy of it fails
    std::size_t destinationHash;  // DestinationHash(destination), made once for the plan and the copy
};

struct CopyPlan {
    std::vector<PlannedCopy> files;
    std::uint64_t totalSize = 0;
    // One sentence for each file left out because another goes to the same device file.
    std::vector<std::string> clashes;
};

// `ticked` are catalogue indices of the ticked databases, in list order; `storage` the
// storage page's choice. Fonts go to the device's fonts folder, read once; without one they
// are passed over (their sizes still count, as the progress always counted them).
CopyPlan PlanCopies(const Catalogue& catalogue, const std::vector<int>& ticked, const std::string& storage);
