// setup.xml: the applications, databases and fonts the installer offers, named by paths
// below the installer's folder.
#include "setup/catalogue/Catalogue.h"
#include "setup/catalogue/DesktopFile.h"
#include "setup/catalogue/SetupNames.h"
#include "setup/catalogue/SetupXmlReading.h"

#include <memory_resource>
#include <unordered_map>

#include <sys/stat.h>

namespace {

using host::xml::ElementView;

// What the desktop says of each file setup.xml names, asked once per path as the document
// writes it (a setup.xml that lists the same files many times costs one look at each),
// beneath the installer's folder opened once. The paths are kept as views of the document.
class DesktopFacts {
public:
    explicit DesktopFacts(const std::string& folder) { m_folder.Open(folder); }
    // `relative` is `written` with the desktop's separator.
    const DesktopFileFacts& Of(std::string_view written, const std::string& relative)
    {
        auto [found, added] = m_facts.try_emplace(written);
        if (added)
            found->second = InspectDesktopFile(m_folder, relative);
        return found->second;
    }
    void Reserve(std::size_t files) { m_facts.reserve(files); }

private:
    host::sys::BeneathFolder m_folder;
    std::pmr::monotonic_buffer_resource m_pool;  // the entries, let go together
    std::pmr::unordered_map<std::string_view, DesktopFileFacts> m_facts{&m_pool};
};

struct Reading {
    const std::string& folder;
    std::string folderWithSeparator;  // each record's sourceFolder
    DesktopFacts files;
    ScanReport* report;
};

// The file value with the desktop's separator; empty when it is refused, with what is wrong
// with the path: "that could leave the installer's folder", "in which the name ...".
std::string CheckedSource(std::string_view file, std::string* fault)
{
    std::string path = WithSeparator(file, '/');
    if (IsPlainRelativePath(path, '/', false))
        return path;
    bool climbs = false;
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t cut = std::min(path.find('/', start), path.size());
        std::string_view name(path.data() + start, cut - start);
        climbs = climbs || name.empty() || name == "." || name == "..";
        start = cut + 1;
    }
    *fault = climbs ? "that could leave the installer's folder" : "in which " + PathNameFault(path, '/');
    return {};
}

void Refuse(const SetupComponent& record, std::string_view file, const std::string& reason, Reading& reading)
{
    if (!reading.report)
        return;
    reading.report->Refuse(record.name, std::string(file), reason);
    reading.report->refusedPaths.insert(reading.folder + "/" + WithSeparator(file, '/'));
}

// What the desktop says of the file named below the installer's folder (`written` in the
// document, `relative` checked) when it is there, else null (it is missing); a file that is
// there but not to be read (through a link, not a regular file) refuses the entry, told in
// the report.
const DesktopFileFacts* SourcePresent(std::string_view written, const std::string& relative,
                                      const SetupComponent& record, Reading& reading, bool* refused)
{
    const DesktopFileFacts& facts = reading.files.Of(written, relative);
    if (facts.status == BeneathStatus::Opened)
        return &facts;
    if (facts.status != BeneathStatus::Missing) {
        *refused = true;
        Refuse(record, relative, host::sys::BeneathStatusText(facts.status), reading);
    }
    return nullptr;
}


// A record named by the element's file and folder, or false when either is refused; the
// file's facts, when it is there, in `facts`.
bool StartRecord(const ElementView& element, int kind, Reading& reading, SetupComponent* record,
                 const DesktopFileFacts** facts = nullptr)
{
    record->kind = kind;
    record->name = AttributeText(element, "name");
    const std::string_view file = AttributeText(element, "file");
    std::string fault;
    record->file = CheckedSource(file, &fault);
    if (kind != kKindFont)
        record->deviceFolder = AttributeText(element, "folder");
    record->sourceFolder = reading.folderWithSeparator;
    if (record->file.empty()) {
        Refuse(*record, file, file.empty() ? "names no file" : "names a path " + fault, reading);
        return false;
    }
    if (std::string folderFault = DeviceFolderFault(record->deviceFolder); !folderFault.empty()) {
        Refuse(*record, file, folderFault, reading);
        return false;
    }
    bool refused = false;
    const DesktopFileFacts* found = SourcePresent(file, record->file, *record, reading, &refused);
    record->present = found != nullptr;
    if (facts)
        *facts = found;
    return !refused;
}

void ReadApplication(const ElementView& element, Reading& reading, Catalogue* catalogue)
{
    SetupComponent record;
    if (!StartRecord(element, kKindApplication, reading, &record))
        return;
    if (record.present) {
        for (ElementView component = element.FirstChild("component"); component;
             component = component.Next("component")) {
            const std::string_view file = AttributeText(component, "file");
            if (file.empty())
                continue;
            std::string fault;
            std::string checked = CheckedSource(file, &fault);
            if (checked.empty()) {
                Refuse(record, file, "names a component " + fault, reading);
                return;
            }
            bool refused = false;
            if (!SourcePresent(file, checked, record, reading, &refused)) {
                if (refused)
                    return;
                record.present = false;
                break;
            }
        }
    }
    catalogue->push_back(std::move(record));
}

void ReadSized(const ElementView& element, int kind, Reading& reading, Catalogue* catalogue)
{
    // The record is made where the catalogue keeps it, and taken out again when refused.
    SetupComponent& record = catalogue->emplace_back();
    const DesktopFileFacts* facts = nullptr;
    bool kept = StartRecord(element, kind, reading, &record, &facts);
    if (kept && kind == kKindDatabase)
        record.url = AttributeText(element, "url");
    if (kept && record.present) {
        record.size = facts->size;
        if (kind == kKindDatabase && record.size < kSmallestDatabaseBytes) {
            Refuse(record, record.file, TooShortReason(record.size), reading);
            kept = false;
        } else if (kind == kKindDatabase) {
            ReadRequiredFonts(element, &record.requiredFonts);
        }
    }
    if (!kept)
        catalogue->pop_back();
}

}  // namespace

bool LoadSetupXml(const std::string& installerFolder, Catalogue* catalogue, ScanReport* report)
{
    host::xml::ReadOnlyDocument document;
    const std::string path = installerFolder + "/setup.xml";
    if (!document.load(path)) {
        // No setup.xml is no fault: the found files alone fill the catalogue.
        struct stat info {};
        if (report && ::lstat(path.c_str(), &info) == 0)
            report->setupXmlError = ParseErrorText(document);
        return false;
    }
    Reading reading{installerFolder, installerFolder + "/", DesktopFacts(installerFolder), report};
    // Room for a record of every entry, made once.
    std::size_t entries = 0;
    for (ElementView section = document.documentElement().FirstChild(); section; section = section.Next())
        for (ElementView element = section.FirstChild(); element; element = element.Next())
            ++entries;
    catalogue->reserve(catalogue->size() + entries);
    reading.files.Reserve(entries);
    for (ElementView section = document.documentElement().FirstChild(); section; section = section.Next()) {
        if (section.Is("applications"))
            for (ElementView element = section.FirstChild("application"); element; element = element.Next("application"))
                ReadApplication(element, reading, catalogue);
        else if (section.Is("databases"))
            for (ElementView element = section.FirstChild("database"); element; element = element.Next("database"))
                ReadSized(element, kKindDatabase, reading, catalogue);
        else if (section.Is("fonts"))
            for (ElementView element = section.FirstChild("font"); element; element = element.Next("font"))
                ReadSized(element, kKindFont, reading, catalogue);
    }
    return true;
}

const SetupComponent* FindComponent(const Catalogue& catalogue, int kind, const std::string& name)
{
    for (const SetupComponent& record : catalogue)
        if (record.kind == kind && record.name == name)
            return &record;
    return nullptr;
}

std::unordered_map<std::string, const SetupComponent*> FirstComponentsByName(const Catalogue& catalogue, int kind)
{
    std::unordered_map<std::string, const SetupComponent*> first;
    for (const SetupComponent& record : catalogue)
        if (record.kind == kind)
            first.try_emplace(record.name, &record);
    return first;
}
