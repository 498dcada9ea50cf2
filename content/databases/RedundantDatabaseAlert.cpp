// The offer to remove a module installed twice: alert 1003 with the module's title and the
// place of the redundant copy, and the deletion of its file when the user chooses Remove.
#include <cstring>

#include "PAL/ApplicationLib/Alerts.h"
#include "PAL/data/DataMgr.h"
#include "content/databases/BookInfoTables.h"
#include "content/databases/DatabaseFolderPath.h"
#include "content/databases/DatabaseScanHost.h"
#include "content/databases/DatabaseScanner.h"

namespace {

constexpr std::uint16_t kRedundantDatabaseAlert = 1003;
constexpr std::uint16_t kRemoveButton = 1;

// The copy's path as shown: "memory" for none, a path of 32 characters or more cut to 28
// and "...".
void ShownPlace(const DatabaseIdentity& identity, char (&shown)[32])
{
    const std::size_t length = strnlen(identity.path, sizeof identity.path);
    if (length == 0) {
        std::strcpy(shown, "memory");
    } else if (length <= 31) {
        std::memcpy(shown, identity.path, length);
        shown[length] = '\0';
    } else {
        std::memcpy(shown, identity.path, 28);
        std::strcpy(shown + 28, "...");
    }
}

}  // namespace

bool ShowRedundantDatabase(DatabaseScanner* scanner)
{
    const RedundantPair& pair = scanner->GetRedundantPair();
    if (pair.redundant.identity.type == 0)
        return false;
    char title[32] = {};
    if (const BookInfoTables* catalogue = g_pDatabaseScanHost ? g_pDatabaseScanHost->GetCatalogue() : nullptr)
        catalogue->GetDisplayName(pair.kept.identity.creator, pair.kept.identity.type, title, sizeof title);
    char place[32] = {};
    ShownPlace(pair.redundant.identity, place);
    if (FrmCustomAlert(kRedundantDatabaseAlert, title, place, nullptr) != kRemoveButton)
        return false;
    // The path may come from the stored list: a file outside the database folders is never deleted.
    const DatabaseIdentity& copy = pair.redundant.identity;
    if (copy.card == 0 && IsInDatabaseFolder(copy.path))
        DmDeleteDatabase(0, copy.path);
    scanner->ClearRedundantPair();
    return true;
}
