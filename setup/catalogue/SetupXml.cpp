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

using host::xml::StartedElement;

// What the desktop says of each file setup.xml names, asked once per path as the document
// writes it (a setup.xml that lists the same files many times costs one look at each),
// beneath the installer's folder, opened at the first look.
class DesktopFacts {
public:
    explicit DesktopFacts(const std::string& folder) : m_path(folder) {}
    // `relative` is `written` with the desktop's separator.
    const DesktopFileFacts& Of(std::string_view written, const std::string& relative)
    {
        const Path path{written, std::hash<std::string_view>()(written)};
        if (auto found = m_facts.find(path); found != m_facts.end())
            return found->second;
        if (!m_opened)
            m_folder.Open(m_path);
        m_opened = true;
        // The path is kept in the pool: the parser's text it was read from does not last.
        char* kept = static_cast<char*>(m_pool.allocate(written.size(), 1));
        written.copy(kept, written.size());
        const Path keptPath{std::string_view(kept, written.size()), path.hash};
        return m_facts.emplace(keptPath, InspectDesktopFile(m_folder, relative)).first->second;
    }
    void Reserve(std::size_t files) { m_facts.reserve(files); }

private:
    // A path with its hash, worked out once for the look-up and the entry that follows it.
    struct Path {
        std::string_view text;
        std::size_t hash;
        bool operator==(const Path& other) const { return text == other.text; }
    };
    struct HashOfPath {
        std::size_t operator()(const Path& path) const { return path.hash; }
    };

    const std::string& m_path;
    bool m_opened = false;
    host::sys::BeneathFolder m_folder;
    std::pmr::monotonic_buffer_resource m_pool;  // the entries and their paths, let go together
    std::pmr::unordered_map<Path, DesktopFileFacts, HashOfPath> m_facts{&m_pool};
};

// The record being read, whose children are read with it.
enum class OpenRecord { None, Application, Database };

// The records taken from the elements as they are read: a section is a child of the root,
// a record a child of its section of the name the section holds, a component or required
// font a child of its record. Nothing the file holds is told or kept until the whole file
// has read.
struct Reading {
    Reading(const std::string& installerFolder, Catalogue* records, ScanReport* told)
        : folder(installerFolder), folderWithSeparator(installerFolder + "/"), files(installerFolder),
          catalogue(records), report(told)
    {
    }

    const std::string& folder;
    SharedFolder folderWithSeparator;  // each record's sourceFolder, shared
    DesktopFacts files;
    Catalogue* catalogue;
    ScanReport* report;
    ScanReport refusals;  // told to `report` once the file has read
    std::string_view recordName;  // "application", "database" or "font" in this section; empty for none
    int kind = kKindNone;
    OpenRecord open = OpenRecord::None;
    std::string file;  // the latest file attribute, reused
};

// The file value with the desktop's separator; empty when it is refused, with what is wrong
// with the path: "that could leave the installer's folder", "in which the name ...".
std::string CheckedSource(std::string_view file, std::string* fault)
{
    // Most files are written with the desktop's separator already.
    std::string path = file.find('\\') == std::string_view::npos ? std::string(file) : WithSeparator(file, '/');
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
    reading.refusals.Refuse(record.name, std::string(file), reason);
    reading.refusals.refusedPaths.insert(reading.folder + "/" + WithSeparator(file, '/'));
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
bool StartRecord(const StartedElement& element, Reading& reading, SetupComponent* record,
                 const DesktopFileFacts** facts)
{
    record->kind = reading.kind;
    element.Attribute("name", &record->name);
    element.Attribute("file", &reading.file);
    const std::string_view file = reading.file;
    std::string fault;
    record->file = CheckedSource(file, &fault);
    if (reading.kind != kKindFont)
        element.Attribute("folder", &record->deviceFolder);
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
    *facts = SourcePresent(file, record->file, *record, reading, &refused);
    record->present = *facts != nullptr;
    return !refused;
}

// Made where the catalogue keeps it, and taken out again when refused; an application's
// components and a database's fonts are read with it when its file is there.
void ReadRecord(const StartedElement& element, Reading& reading)
{
    SetupComponent& record = reading.catalogue->emplace_back();
    const DesktopFileFacts* facts = nullptr;
    bool kept = StartRecord(element, reading, &record, &facts);
    if (kept && reading.kind == kKindDatabase)
        element.Attribute("url", &record.url);
    if (kept && record.present && reading.kind != kKindApplication) {
        record.size = facts->size;
        if (reading.kind == kKindDatabase && record.size < kSmallestDatabaseBytes) {
            Refuse(record, record.file, TooShortReason(record.size), reading);
            kept = false;
        } else if (reading.kind == kKindDatabase) {
            reading.open = OpenRecord::Database;
        }
    }
    if (kept && record.present && reading.kind == kKindApplication)
        reading.open = OpenRecord::Application;
    if (!kept)
        reading.catalogue->pop_back();
}

// An application is there only when each component it names is; the first component that
// is missing settles it, and one that is refused refuses the application.
void ReadComponent(const StartedElement& element, Reading& reading)
{
    element.Attribute("file", &reading.file);
    const std::string_view file = reading.file;
    if (file.empty())
        return;
    SetupComponent& record = reading.catalogue->back();
    std::string fault;
    std::string checked = CheckedSource(file, &fault);
    bool refused = checked.empty();
    if (refused)
        Refuse(record, file, "names a component " + fault, reading);
    else if (!SourcePresent(file, checked, record, reading, &refused) && !refused)
        record.present = false;
    reading.open = OpenRecord::None;
    if (refused)
        reading.catalogue->pop_back();
    else if (record.present)
        reading.open = OpenRecord::Application;
}

struct Section {
    std::string_view name;
    std::string_view recordName;
    int kind;
};
constexpr Section kSections[] = {{"applications", "application", kKindApplication},
                                 {"databases", "database", kKindDatabase},
                                 {"fonts", "font", kKindFont}};

void ReadSetupElement(const StartedElement& element, void* context)
{
    Reading& reading = *static_cast<Reading*>(context);
    if (element.Depth() == 1) {
        reading.recordName = {};
        reading.kind = kKindNone;
        reading.open = OpenRecord::None;
        for (const Section& section : kSections)
            if (element.Is(section.name)) {
                reading.recordName = section.recordName;
                reading.kind = section.kind;
            }
    } else if (element.Depth() == 2) {
        reading.open = OpenRecord::None;
        if (!reading.recordName.empty() && element.Is(reading.recordName))
            ReadRecord(element, reading);
    } else if (element.Depth() == 3 && reading.open == OpenRecord::Application && element.Is("component")) {
        ReadComponent(element, reading);
    } else if (element.Depth() == 3 && reading.open == OpenRecord::Database && element.Is("require-font")) {
        ReadRequiredFont(element, &reading.catalogue->back().requiredFonts);
    }
}

std::size_t Occurrences(std::string_view text, std::string_view piece)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

}  // namespace

bool LoadSetupXml(const std::string& installerFolder, Catalogue* catalogue, ScanReport* report)
{
    const std::string path = installerFolder + "/setup.xml";
    const std::size_t kept = catalogue->size();
    Reading reading(installerFolder, catalogue, report);
    host::xml::XMLDOMParseError error;
    std::string bytes;
    const bool read = host::xml::ReadXmlFile(path, &bytes, &error);
    // Room for as many records, and files, as the file names files, made once: a record names
    // its file.
    if (read) {
        const std::size_t files = Occurrences(bytes, "file");
        catalogue->reserve(kept + files);
        reading.files.Reserve(files);
    }
    if (!read || !host::xml::ReadElementsOfBytes(bytes, ReadSetupElement, &reading, &error)) {
        // A file that does not read leaves nothing of what was read before its fault.
        catalogue->erase(catalogue->begin() + static_cast<std::ptrdiff_t>(kept), catalogue->end());
        // No setup.xml is no fault: the found files alone fill the catalogue.
        struct stat info {};
        if (report && ::lstat(path.c_str(), &info) == 0)
            report->setupXmlError = ParseErrorText(error);
        return false;
    }
    if (report) {
        report->refused.insert(report->refused.end(), std::make_move_iterator(reading.refusals.refused.begin()),
                               std::make_move_iterator(reading.refusals.refused.end()));
        report->refusedPaths.merge(reading.refusals.refusedPaths);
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
