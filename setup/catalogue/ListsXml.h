// The remembered selection: which items of the selection page's two lists were ticked when
// the person last left it, kept in "lists.xml" in the installer's folder.
#pragma once

#include <memory_resource>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

constexpr int kDatabasesListNumber = 1;
constexpr int kApplicationsListNumber = 2;

struct RememberedItem {
    std::string id;  // the module's path within the installer folder
    bool checked = true;
};

struct RememberedList {
    int number = 0;
    std::vector<RememberedItem> items;
};

using RememberedSelection = std::vector<RememberedList>;

// A list as views: its number, and each item's id (a view of where the id is kept) with its
// tick.
struct TickList {
    int number = 0;
    std::vector<std::pair<std::string_view, bool>> items;
};
// The model's lists as views of its ids.
std::vector<TickList> TicksOf(const RememberedSelection& model);

// Reads every "list" with an ID and every "item" in it; a missing or malformed file leaves
// the model empty. An item without "checked" counts as ticked.
void LoadListsXml(const std::string& path, RememberedSelection* model);
// Writes the lists whole; false when the file could not be written.
bool SaveListsXml(const std::string& path, const std::vector<TickList>& lists);
// The first remembered state of the id in a list of that number; ticked when there is none.
bool SavedCheckState(const RememberedSelection& model, int listNumber, const std::string& id);

// The id a record is remembered by: its path within the installer folder, so that modules of
// one name in two folders are told apart ("a/same.pdb", "b/same.pdb").
std::string RememberedId(const std::string& sourcePath, const std::string& installerFolder);

// The same answers as SavedCheckState, each looked up at once: a long lists.xml against a
// long catalogue is read in one pass, not once per item. The ids are looked up where the
// model holds them, so the model outlives the states.
class RememberedStates {
public:
    RememberedStates() = default;  // all ticked
    explicit RememberedStates(const RememberedSelection& model);
    // The states of the model LoadListsXml would read from the file, read straight into
    // these, each id kept here.
    void Load(const std::string& path);
    // The state remembered for `id`, else for `formerId` (the bare file name the lists of
    // earlier versions kept), else ticked.
    bool Checked(int listNumber, const std::string& id, const std::string& formerId = {}) const;

private:
    // Each id's first state in its list, the ids viewed where they are kept.
    void Take(const std::vector<TickList>& lists);

    std::pmr::monotonic_buffer_resource m_pool;  // the entries of the maps and the ids Load keeps, let go together
    std::pmr::unordered_map<int, std::pmr::unordered_map<std::string_view, bool>> m_first{&m_pool};  // by list number, then id
};
