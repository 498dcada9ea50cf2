// The groups of the installed-database list: which catalogue table and selection slot each
// kind of database has, the rows built for what the database list holds, the tap rules of
// one choice, a Bible with its companion, and several choices, and the way back from the
// marks to a selection record.
#pragma once

#include "content/sources/SourceHost.h"
#include "content/userdata/ReaderPrefs.h"
#include "reader/common/ReaderIds.h"
#include "reader/navigation/ActivateBooksList.h"

class BookInfoTables;
class DatabaseList;

constexpr u16 kNoRow = 0xFFFF;

enum class GroupRule : u8 {
    kSingle,      // one database
    kBible,       // one Bible, with its companion as a check-box sub-row
    kSeveral,     // any number, a bit mask over the catalogue table
    kCommentary,  // one catalogue group of parts
};

enum class CatalogueTable : u8 {
    kBibles1,
    kBibles2,
    kBibles3,
    kCrossReferences,
    kLexicons,
    kDictionaries,
    kCommentaries,
    kImages,
    kConcordances,
    kStrongsConcordances,
    kExplorers,
};

struct DatabaseGroupSpec {
    u32 kind;  // DatabaseKind
    ProductMode mode;
    const char* title;
    u32 creator;
    CatalogueTable table;
    GroupRule rule;
    u16 slot;  // the selection slot; a Bible group's companion is the next one
};

constexpr u8 kDatabaseGroupCount = 11;
// In list order.
extern const DatabaseGroupSpec kDatabaseGroups[kDatabaseGroupCount];

// One table of the catalogue read record by record, whatever its record layout.
class CatalogueTableView {
public:
    CatalogueTableView(const BookInfoTables& catalogue, CatalogueTable table);

    u16 Count() const { return m_count; }
    u32 Type(u16 index) const;
    u16 MinVersion(u16 index) const;
    // 0 outside the Bible tables.
    u32 CompanionType(u16 index) const;
    // The record's name, or its companion's, as a NUL-ended copy.
    void CopyName(u16 index, char* out, u16 size) const;
    void CopyCompanionName(u16 index, char* out, u16 size) const;

private:
    const u8* Record(u16 index) const { return m_rows + std::size_t(index) * m_stride; }

    const u8* m_rows = nullptr;
    u16 m_count = 0;
    u16 m_stride = 0;
    u16 m_typeOffset = 0;
    bool m_bible = false;
};

// A group's state; rows are indexes into the list's items, kNoRow for none.
struct DatabaseGroupState {
    u16 head = kNoRow;  // kNoRow: not in this mode
    u16 selected = kNoRow;
    u16 remembered = kNoRow;
    u8 rememberedCompanionTick = 0;
    u32 mask = 0;
    u32 rememberedMask = 0;
};

class CActivateBooksGroups {
public:
    CActivateBooksGroups(CActivateBooksList* list, const BookInfoTables* catalogue, DatabaseList* databases)
        : m_list(list), m_catalogue(catalogue), m_databases(databases)
    {
    }

    void SetMode(ProductMode mode) { m_mode = mode; }
    ProductMode Mode() const { return m_mode; }

    // Rebuilds every row from the catalogue and the database list, keeping the marks of the
    // rows already there over the selection, and the first group shown.
    void BuildList(const SelectionRecord& selection);
    // The current mode's slots from the marks; false, nothing changed, when there are no rows.
    bool ListToSelection(SelectionRecord* record) const;
    // A tap on the icon or the text of a row; false when the row's group takes no taps.
    bool TapRow(u16 row);

    // The row's group, or null outside every group.
    const DatabaseGroupSpec* GroupOfRow(u16 row) const;
    u32 RowKind(u16 row) const;
    bool IsGroupHead(u16 row) const;
    bool IsRowEnabled(u16 row) const;
    const DatabaseGroupState& State(u32 kind) const { return m_states[IndexOfKind(kind)]; }
    // Whether the kind's group has rows other than its head.
    bool HasRows(u32 kind) const;
    // The head of the kind's group to the top, and its choice into view.
    void ScrollToKind(u32 kind);
    // The catalogue record's name of a database row.
    void CopyRowName(u16 row, char* out, u16 size) const;
    u32 RowType(u16 row) const;

    void TapSingleGroup(u16 row, DatabaseGroupState* state);
    void TapBibleGroup(u16 row, DatabaseGroupState* state);
    void TapMultiGroup(u16 row, DatabaseGroupState* state);
    void TapComplementaryBible(u16 row);
    void TapBibleNotes(u16 row);
    // Whether the last tap in the Complementary Bible group left a Bible chosen there.
    bool ComplementaryBibleTicked() const { return m_complementaryTicked != 0; }

private:
    static u8 IndexOfKind(u32 kind);
    static u8 IndexOfGroup(const DatabaseGroupSpec* group) { return static_cast<u8>(group - kDatabaseGroups); }

    TreeListItem* Items() const { return m_list->Items(); }
    u16 ItemCount() const { return m_list->ItemCount(); }
    u16 GroupEnd(u8 groupIndex) const;
    bool IsInstalled(u32 creator, u32 type) const;
    // Rows a group needs in the current list, its head included; 1 for a group with no database.
    u16 CountGroupRows(const DatabaseGroupSpec& group) const;
    void FillGroup(const DatabaseGroupSpec& group, DatabaseGroupState* state, const SelectionRecord& selection,
                   TreeListItem* items, u16* row) const;
    bool IsHeadOn(const DatabaseGroupSpec& group, const SelectionRecord& selection) const;
    void ApplyDefaultChoice();

    bool IsOn(u16 row) const { return Items()[row].style & kRowOn; }
    void Flip(u16 row) { Items()[row].style ^= kRowOn | kRowPlain; }
    void SwitchOn(u16 row);
    void SwitchOff(u16 row);
    void FlipPartsBoldness(u16 row);
    void SetSubRowTick(u16 row, bool ticked);

    CActivateBooksList* m_list;
    const BookInfoTables* m_catalogue;
    DatabaseList* m_databases;
    ProductMode m_mode = kProductReader;
    DatabaseGroupState m_states[kDatabaseGroupCount];
    u8 m_complementaryTicked = 0;
};
