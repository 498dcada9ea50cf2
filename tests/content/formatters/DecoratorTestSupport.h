// What the decorator tests share: a Greek rule set by code prefix that keeps every code it
// is offered, and a references database with the bookmark and highlight categories and
// items they put in.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/formatters/MorphologyRules.h"
#include "content/references/LocationRecord.h"
#include "content/userdata/BookmarkCategory.h"

class TestRules : public MorphologyRules {
public:
    struct Rule {
        std::string prefix;
        HighlightStyle style;
    };
    u8 MatchTag(const char* code, HighlightStyle* io) override
    {
        offered.emplace_back(code);
        for (const Rule& rule : rules) {
            if (std::string(code).rfind(rule.prefix, 0) == 0) {
                *io = rule.style;
                return 1;
            }
        }
        return 0;
    }
    // A rule that gives the background, optionally blending and with a line.
    void Add(const std::string& prefix, u32 background, u8 blend = 0, u32 lineKind = 0)
    {
        HighlightStyle style;
        style.backgroundPresent = 1;
        style.backgroundColour = background;
        style.blend = blend;
        style.lineKind = lineKind;
        rules.push_back({prefix, style});
    }

    std::vector<Rule> rules;
    std::vector<std::string> offered;
};

class CReferencesDatabase;

// A references database in the device root, with the categories and items a test puts in.
// Kept behind this class so that tests which also see the catalogue's records compile.
class TestReferences {
public:
    TestReferences();
    ~TestReferences();
    TestReferences(const TestReferences&) = delete;
    TestReferences& operator=(const TestReferences&) = delete;

    bool Open();
    void Close();
    CReferencesDatabase* Database() const { return m_database.get(); }

    // The index of the new head category, drawn on any Bible.
    u16 AddCategory(const char* name, u32 text, u32 back, u32 line = kNoColour, u16 underline = 0);
    u16 AddCategory(const char* name, const CategoryHeader& header);
    void AddItem(u16 category, u16 kind, u16 value, const BookmarkRange* range = nullptr);
    void AddRange(u16 category, u16 startVerse, u16 startOffset, u16 endVerse, u16 endOffset);

private:
    std::unique_ptr<CReferencesDatabase> m_database;
};
