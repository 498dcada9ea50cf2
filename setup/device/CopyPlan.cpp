#include "setup/device/CopyPlan.h"

#include <algorithm>
#include <functional>
#include <memory_resource>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "host/sys/CaseFold.h"
#include "host/sys/DeviceFolder.h"
#include "setup/device/DeviceCopy.h"

namespace {

// A record's file as the plan copies it: its kind, its source path (the folder and the file as
// the record holds them, which together name it) and its device folder, seen in the record
// itself, so that no key is made for each file.
struct SourcePlace {
    int kind;
    std::string_view folder;
    std::string_view file;
    std::string_view deviceFolder;

    std::size_t PathSize() const { return folder.size() + file.size(); }
    char PathAt(std::size_t i) const { return i < folder.size() ? folder[i] : file[i - folder.size()]; }
    bool operator==(const SourcePlace& other) const
    {
        if (kind != other.kind || deviceFolder != other.deviceFolder || PathSize() != other.PathSize())
            return false;
        for (std::size_t i = PathSize(); i-- > 0;)
            if (PathAt(i) != other.PathAt(i))
                return false;
        return true;
    }
};

// Two places with one path hash alike however the path is split: the hash takes the path's
// last bytes, which tell files apart nearly always, and its length.
struct SourcePlaceHash {
    std::size_t operator()(const SourcePlace& place) const
    {
        constexpr std::size_t kTail = 16;
        const std::size_t size = place.PathSize();
        const std::size_t taken = std::min(size, kTail);
        // Most files' own names hold the whole tail; a short one is joined to its folder's end.
        char joined[kTail] = {};
        std::string_view tail = place.file.substr(place.file.size() - std::min(place.file.size(), taken));
        if (tail.size() < taken) {
            for (std::size_t i = 0; i < taken; ++i)
                joined[i] = place.PathAt(size - taken + i);
            tail = std::string_view(joined, taken);
        }
        const std::size_t path = std::hash<std::string_view>()(tail) ^ size;
        // Most records name no device folder.
        const std::size_t folder = place.deviceFolder.empty() ? 0 : std::hash<std::string_view>()(place.deviceFolder);
        return path ^ (folder * 31) ^ static_cast<std::size_t>(place.kind);
    }
};

// A planned copy's destination as the device tells files apart, without regard to case: its
// place in the plan and the hash of its folded units, so that no folded copy is made.
struct FoldedDestination {
    std::size_t index;
    std::size_t hash;
};

struct FoldedDestinationHash {
    std::size_t operator()(const FoldedDestination& d) const noexcept { return d.hash; }
};

struct FoldedDestinationEqual {
    const std::vector<PlannedCopy>* files;
    bool operator()(const FoldedDestination& a, const FoldedDestination& b) const
    {
        return a.hash == b.hash &&
               host::sys::EqualIgnoringCase((*files)[a.index].destination, (*files)[b.index].destination);
    }
};

std::string Named(const SetupComponent& record)
{
    return "\"" + record.name + "\" (" + record.SourcePath() + ")";
}

}  // namespace

CopyPlan PlanCopies(const Catalogue& catalogue, const std::vector<int>& ticked, const std::string& storage)
{
    CopyPlan plan;
    // The sets live only for the planning: their nodes and keys come from one arena, let go at once.
    std::pmr::monotonic_buffer_resource arena;
    std::pmr::unordered_set<SourcePlace, SourcePlaceHash> sources(&arena);
    // The device matches names without regard to case, and a name that is not UTF-8 reads as
    // the replacement character: the folded destination is the device file meant.
    std::pmr::unordered_set<FoldedDestination, FoldedDestinationHash, FoldedDestinationEqual> destinations(
        ticked.size(), FoldedDestinationHash{}, FoldedDestinationEqual{&plan.files}, &arena);
    std::optional<std::u16string> fontsFolder;
    const DatabaseDestinations databases(storage);
    sources.reserve(ticked.size());
    plan.files.reserve(ticked.size());
    auto add = [&](const SetupComponent& record) {
        if (!sources.insert(SourcePlace{record.kind, record.sourceFolder, record.file, record.deviceFolder}).second)
            return;
        plan.totalSize += record.size;
        std::u16string destination;
        if (record.kind == kKindFont) {
            if (!fontsFolder) {
                std::u16string folder;
                fontsFolder = GetDeviceFontsFolder(&folder) ? folder : std::u16string();
            }
            if (fontsFolder->empty())
                return;  // a device without a fonts folder gets the databases alone
            destination = FontDestination(*fontsFolder, record.file);
        } else {
            destination = databases.For(record.deviceFolder, record.file);
        }
        const bool named = !destination.empty();
        const std::size_t hash = named ? DestinationHash(destination) : 0;
        plan.files.push_back(PlannedCopy{&record, std::move(destination), hash});
        if (!named)
            return;
        const std::u16string& placed = plan.files.back().destination;
        auto [kept, added] = destinations.insert(FoldedDestination{plan.files.size() - 1, hash});
        if (!added) {
            plan.clashes.push_back(Named(record) + " was not copied: " + Named(*plan.files[kept->index].record) +
                                   " goes to the same device file, " + host::sys::ToUtf8(placed) + ", and was kept.");
            plan.files.pop_back();
        }
    };
    const auto fonts = FirstComponentsByName(catalogue, kKindFont);
    for (int index : ticked) {
        const SetupComponent& database = catalogue[static_cast<std::size_t>(index)];
        if (!database.present)
            continue;
        add(database);
        for (const std::string& fontName : database.requiredFonts)
            if (auto font = fonts.find(fontName); font != fonts.end() && font->second->present)
                add(*font->second);
    }
    return plan;
}
