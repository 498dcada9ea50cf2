#include "setup/device/CopyPlan.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "host/sys/CaseFold.h"
#include "host/sys/DeviceFolder.h"
#include "setup/device/DeviceCopy.h"

namespace {

std::string Named(const SetupComponent& record)
{
    return "\"" + record.name + "\" (" + record.SourcePath() + ")";
}

}  // namespace

CopyPlan PlanCopies(const Catalogue& catalogue, const std::vector<int>& ticked, const std::string& storage)
{
    CopyPlan plan;
    std::unordered_set<std::string> sources;
    // The device matches names without regard to case, and a name that is not UTF-8 reads as
    // the replacement character: the folded destination is the device file meant.
    std::unordered_map<std::u16string, const SetupComponent*> destinations;
    std::optional<std::u16string> fontsFolder;
    const DatabaseDestinations databases(storage);
    sources.reserve(ticked.size());
    destinations.reserve(ticked.size());
    plan.files.reserve(ticked.size());
    auto add = [&](const SetupComponent& record) {
        std::string place;
        place.reserve(12 + record.sourceFolder.size() + record.file.size() + record.deviceFolder.size());
        place.append(std::to_string(record.kind)).append(1, '\n').append(record.sourceFolder).append(record.file).append(1, '\n').append(record.deviceFolder);
        if (!sources.insert(std::move(place)).second)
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
        if (!destination.empty()) {
            auto [kept, added] = destinations.try_emplace(host::sys::FoldCase(destination), &record);
            if (!added) {
                plan.clashes.push_back(Named(record) + " was not copied: " + Named(*kept->second) +
                                       " goes to the same device file, " + host::sys::ToUtf8(destination) +
                                       ", and was kept.");
                return;
            }
        }
        plan.files.push_back(PlannedCopy{&record, std::move(destination)});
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
