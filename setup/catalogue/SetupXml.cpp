// setup.xml: the applications, databases and fonts the installer offers, named by paths
// below the installer's folder.
#include "setup/catalogue/Catalogue.h"
#include "setup/catalogue/DesktopFile.h"
#include "setup/catalogue/SetupNames.h"
#include "setup/catalogue/SetupXmlReading.h"

namespace {

using host::xml::XMLDOMNode;

// What the desktop says of each file setup.xml names, asked once per path: a setup.xml that
// lists the same files many times costs one look at each.
class DesktopFacts {
public:
    bool Exists(const std::string& path) { return Of(path).exists; }
    std::uint64_t Size(const std::string& path)
    {
        Facts& facts = Of(path);
        if (!facts.sized) {
            facts.size = DesktopFileSize(path);
            facts.sized = true;
        }
        return facts.size;
    }

private:
    struct Facts {
        bool exists = false;
        bool sized = false;
        std::uint64_t size = 0;
    };
    Facts& Of(const std::string& path)
    {
        auto [found, added] = m_facts.try_emplace(path);
        if (added)
            found->second.exists = DesktopFileExists(path);
        return found->second;
    }
    std::unordered_map<std::string, Facts> m_facts;
};

struct Reading {
    const std::string& folder;
    DesktopFacts files;
};

// The file value with the desktop's separator, or empty when it could leave the folder.
std::string CheckedSource(const std::string& file)
{
    std::string path = WithSeparator(file, '/');
    return IsPlainRelativePath(path, '/', false) ? path : std::string();
}

// A record named by the element's file and folder, or false when either is refused.
bool StartRecord(const XMLDOMNode& element, int kind, Reading& reading, SetupComponent* record)
{
    record->kind = kind;
    record->name = AttributeText(element, u"name");
    record->file = CheckedSource(AttributeText(element, u"file"));
    if (kind != kKindFont)
        record->deviceFolder = AttributeText(element, u"folder");
    record->sourceFolder = reading.folder + "/";
    if (record->file.empty() || !IsPlainDeviceFolder(record->deviceFolder))
        return false;
    record->present = reading.files.Exists(record->SourcePath());
    return true;
}

void ReadApplication(const XMLDOMNode& element, Reading& reading, Catalogue* catalogue)
{
    SetupComponent record;
    if (!StartRecord(element, kKindApplication, reading, &record))
        return;
    if (record.present) {
        for (const host::xml::XMLDOMNodePtr& component : ChildElements(element, u"component")) {
            std::string file = AttributeText(*component, u"file");
            if (file.empty())
                continue;
            std::string checked = CheckedSource(file);
            if (checked.empty() || !reading.files.Exists(record.sourceFolder + checked)) {
                record.present = false;
                break;
            }
        }
    }
    catalogue->push_back(std::move(record));
}

void ReadSized(const XMLDOMNode& element, int kind, Reading& reading, Catalogue* catalogue)
{
    SetupComponent record;
    if (!StartRecord(element, kind, reading, &record))
        return;
    if (kind == kKindDatabase)
        record.url = AttributeText(element, u"url");
    if (record.present) {
        record.size = reading.files.Size(record.SourcePath());
        if (kind == kKindDatabase)
            ReadRequiredFonts(element, &record.requiredFonts);
    }
    catalogue->push_back(std::move(record));
}

}  // namespace

bool LoadSetupXml(const std::string& installerFolder, Catalogue* catalogue)
{
    host::xml::XMLDOMDocument document;
    if (!document.load(installerFolder + "/setup.xml") || !document.documentElement())
        return false;
    Reading reading{installerFolder, {}};
    for (const host::xml::XMLDOMNodePtr& section : document.documentElement()->childNodes()) {
        if (section->nodeType() != host::xml::NODE_ELEMENT)
            continue;
        if (section->nodeName() == u"applications")
            for (const auto& element : ChildElements(*section, u"application"))
                ReadApplication(*element, reading, catalogue);
        else if (section->nodeName() == u"databases")
            for (const auto& element : ChildElements(*section, u"database"))
                ReadSized(*element, kKindDatabase, reading, catalogue);
        else if (section->nodeName() == u"fonts")
            for (const auto& element : ChildElements(*section, u"font"))
                ReadSized(*element, kKindFont, reading, catalogue);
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
