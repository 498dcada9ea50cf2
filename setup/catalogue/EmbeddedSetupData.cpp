// The description a database file carries between "<setupxmldata>" and "</setupxmldata>",
// as text in the desktop's code page.
#include "host/gdi/CodePages.h"
#include "setup/catalogue/Catalogue.h"
#include "setup/catalogue/MarkerSearch.h"
#include "setup/catalogue/SetupNames.h"
#include "setup/catalogue/SetupXmlReading.h"

namespace {

std::u16string FromDesktopCodePage(const std::string& bytes)
{
    int length = static_cast<int>(bytes.size());
    // One unit per byte is room enough, as a two-byte character still makes one unit; the resize
    // below drops the surplus. Three bytes holding one such character and one letter make 2 units,
    // so the text is cut from 3 to 2.
    std::u16string text(bytes.size(), u'\0');
    int made = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, text.data(), length);
    text.resize(made > 0 ? static_cast<std::size_t>(made) : 0);
    return text;
}

}  // namespace

bool ParseEmbeddedSetupData(const std::string& path, ProgressCallback callback, void* context, SetupComponent* record,
                            ScanReport* report)
{
    // True means nothing stands against the file, even when it carries no description; the record
    // is then left as it was and its size goes unchecked.
    if (!record)
        return false;
    DesktopFile file;
    if (!file.Open(path))
        return false;
    std::string fragment;
    SetupDataResult found = ExtractEmbeddedSetupData(file, &fragment, callback, context);
    // The fragment is a copy of the file's bytes, so it outlives the mapping closed here.
    file.Close();
    if (found == SetupDataResult::None)
        return true;
    if (found == SetupDataResult::Refused) {
        if (report)
            report->Refuse({}, path,
                           "has a setup description that runs past " + std::to_string(kMaxSetupDataSize) +
                               " bytes, the most setup reads");
        return false;
    }
    host::xml::ReadOnlyDocument document;
    if (!document.loadXML(FromDesktopCodePage(fragment))) {
        if (report)
            report->Refuse({}, path, "has a setup description that cannot be read: " + ParseErrorText(document));
        return false;
    }
    const host::xml::ElementView root = document.documentElement();
    // Several database elements each overwrite the same fields, so the last one's name, folder and
    // address stay.
    for (host::xml::ElementView database = root.FirstChild("database"); database; database = database.Next("database")) {
        const std::string_view folder = AttributeText(database, "folder");
        // Checked before the record is touched, so a folder found at fault is never stored in it.
        if (std::string fault = DeviceFolderFault(folder); !fault.empty()) {
            if (report)
                report->Refuse(std::string(AttributeText(database, "name")), path, fault);
            return false;
        }
        record->kind = kKindDatabase;
        record->name = AttributeText(database, "name");
        record->deviceFolder = folder;
        record->url = AttributeText(database, "url");
        if (record->present)
            ReadRequiredFonts(database, &record->requiredFonts);
    }
    // The size is not set here: the caller must have filled it in beforehand. The kind may come
    // from the loop above or from the caller.
    if (record->kind == kKindDatabase && record->size < kSmallestDatabaseBytes) {
        if (report)
            report->Refuse(record->name, path, TooShortReason(record->size));
        return false;
    }
    return true;
}
