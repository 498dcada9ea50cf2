// Books are grouped by runs of book numbers; group numbers index the catalogue's ten colours.
#include "tools/mkmodule/BookGroups.h"

namespace {

struct NameAndLabel {
    const char* full;   // at most 24 bytes
    const char* label;  // at most 4 bytes
};

constexpr NameAndLabel kSections[3] = {
    {"Old Testament", "OT"}, {"New Testament", "NT"}, {"Deuterocanon", "DC"}};

constexpr NameAndLabel kGroups[10] = {
    {"Law", "Law"},           {"History", "Hist"},         {"Poetry and Wisdom", "Poet"},
    {"Major Prophets", "MajP"}, {"Minor Prophets", "MinP"}, {"Gospels", "Gosp"},
    {"Acts", "Acts"},         {"Letters of Paul", "Paul"}, {"General Letters", "Gen"},
    {"Prophecy", "Rev"},
};

// The first book of each run and the run's section and group, in book order.
struct Run {
    std::uint16_t firstBook;
    std::uint8_t section, group;
};

constexpr Run kRuns[] = {
    {0, 0, 0},    // Genesis to Deuteronomy
    {5, 0, 1},    // Joshua to Esther
    {17, 0, 2},   // Job to Song of Solomon
    {22, 0, 3},   // Isaiah to Daniel
    {27, 0, 4},   // Hosea to Malachi
    {39, 1, 5},   // Matthew to John
    {43, 1, 6},   // Acts
    {44, 1, 7},   // Romans to Philemon
    {57, 1, 8},   // Hebrews to Jude
    {65, 1, 9},   // Revelation
    {66, 2, 1},   // 1 Esdras to the Additions to Esther
    {72, 2, 2},   // Wisdom of Solomon, Sirach
    {74, 2, 3},   // Baruch to Bel and the Dragon
    {79, 2, 1},   // the Maccabees
    {83, 2, 2},   // Prayer of Manasseh, Psalm 151
};

}  // namespace

void UseBookGroups(BibleModuleInput* input)
{
    for (std::uint16_t book = 0; book < input->bookSections.size(); ++book) {
        const Run* run = &kRuns[0];
        for (const Run& r : kRuns)
            if (r.firstBook <= book)
                run = &r;
        input->bookSections[book] = run->section;
        input->bookGroups[book] = run->group;
    }
    for (std::size_t s = 0; s < 3; ++s) {
        input->fullNames[kSectionNameEntry + s] = kSections[s].full;
        input->shortNames[kSectionNameEntry + s] = kSections[s].label;
    }
    for (std::size_t g = 0; g < 10; ++g) {
        input->fullNames[kGroupNameEntry + g] = kGroups[g].full;
        input->shortNames[kGroupNameEntry + g] = kGroups[g].label;
    }
}
