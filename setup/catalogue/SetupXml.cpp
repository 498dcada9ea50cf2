// setup.xml: the applications, databases and fonts the installer offers, named by paths
// below the installer's folder.
#include "setup/catalogue/Catalogue.h"
#include "setup/catalogue/DesktopFile.h"
#include "setup/catalogue/SetupNames.h"
#include "setup/catalogue/SetupXmlReading.h"

namespace {

using host::xml::XMLDOMNode;

// The file value with the desktop's separator, or empty when it could leave the folder.
std::string CheckedSource(const std::string& file)
{
    std::string path = WithSeparator(file, '/');
    return IsPlainRelativePath(path, '/', false) ? path : std::string();
}

// A record named by the element's file and folder, or false when either is refused.
bool StartRecord(const XMLDOMNode& element, int kind, const std::string& folder, SetupComponent* record)
{
    record->kind = kind;
    record->name = AttributeText(element, u"name");
    record->file = CheckedSource(AttributeText(element, u"file"));
    if (kind != kKindFont)
        record->deviceFolder = AttributeText(element, u"folder");
    record->sourceFolder = folder + "/";
    if (record->file.empty() || !IsPlainDeviceFolder(record->deviceFolder))
        return false;
    record->present = DesktopFileExists(record->SourcePath());
    return true;
}

void ReadApplication(const XMLDOMNode& element, const std::string& folder, Catalogue* catalogue)
{
    SetupComponent record;
    if (!StartRecord(element, kKindApplication, folder, &record))
        return;
    if (record.present) {
        for (const host::xml::XMLDOMNodePtr& component : ChildElements(element, u"component")) {
            std::string file = AttributeText(*component, u"file");
            if (file.empty())
                continue;
            std::string checked = CheckedSource(file);
            if (checked.empty() || !DesktopFileExists(record.sourceFolder + checked)) {
                record.present = false;
                break;
            }
        }
    }
    catalogue->push_back(std::move(record));
}

void ReadSized(const XMLDOMNode& element, int kind, const std::string& folder, Catalogue* catalogue)
{
    SetupComponent record;
    if (!StartRecord(element, kind, folder, &record))
        return;
    if (kind == kKindDatabase)
        record.url = AttributeText(element, u"url");
    if (record.present) {
        record.size = DesktopFileSize(record.SourcePath());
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
    for (const host::xml::XMLDOMNodePtr& section : document.documentElement()->childNodes()) {
        if (section->nodeType() != host::xml::NODE_ELEMENT)
            continue;
        if (section->nodeName() == u"applications")
            for (const auto& element : ChildElements(*section, u"application"))
                ReadApplication(*element, installerFolder, catalogue);
        else if (section->nodeName() == u"databases")
            for (const auto& element : ChildElements(*section, u"database"))
                ReadSized(*element, kKindDatabase, installerFolder, catalogue);
        else if (section->nodeName() == u"fonts")
            for (const auto& element : ChildElements(*section, u"font"))
                ReadSized(*element, kKindFont, installerFolder, catalogue);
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
