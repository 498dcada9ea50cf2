// A rule set over a preference record of its own, and the categories named by path.
#pragma once

#include <string>

#include "content/userdata/ReaderPrefs.h"
#include "study/morphology/GreekMorphologyRules.h"

// The node at a path of names from the roots, such as "Verbs/Tense/Aorist"; null when none.
const MorphologyNode* NodeAt(const std::string& path);
std::string PathOf(const MorphologyNode* node);

struct RulesFixture {
    RulesFixture();
    // Enables the category and gives it a used style with that text colour.
    void Enable(const MorphologyNode* node, u32 textColour);
    void DisableAll();

    ReaderPrefs prefs;
    GreekMorphologyRules rules;
};
