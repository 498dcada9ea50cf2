/*
 * Lets the tests name tree nodes by slash-separated paths and switch single categories on with a
 * colour. One helper walks down the tree by name and the other searches it for a node to rebuild
 * its path. The fixture ties the rules to the styles in its own preferences, so a style edited
 * there is the one the rules read.
 */
#include "MorphologyTestSupport.h"

#include <cstring>

namespace {

const MorphologyNode* FindIn(const MorphologyNode* nodes, u16 count, const std::string& path)
{
    std::string name = path.substr(0, path.find('/'));
    for (u16 i = 0; i < count; ++i) {
        if (name != nodes[i].name)
            continue;
        if (name.size() == path.size())
            return &nodes[i];
        // Only the first sibling of that name is followed. For Nouns/Case/Genitive the rest handed
        // down is Case/Genitive, the + 1 skipping the slash.
        return FindIn(nodes[i].children, nodes[i].childCount, path.substr(name.size() + 1));
    }
    return nullptr;
}

// Nodes are compared by address, since names such as Number recur under several parents. When
// nothing is found, path stays as it was, so PathOf gives an empty string.
bool PathTo(const MorphologyNode* nodes, u16 count, const MorphologyNode* wanted, std::string* path)
{
    for (u16 i = 0; i < count; ++i) {
        std::string here = path->empty() ? nodes[i].name : *path + "/" + nodes[i].name;
        if (&nodes[i] == wanted) {
            *path = here;
            return true;
        }
        std::string below = here;
        if (PathTo(nodes[i].children, nodes[i].childCount, wanted, &below)) {
            *path = below;
            return true;
        }
    }
    return false;
}

}  // namespace

const MorphologyNode* NodeAt(const std::string& path) { return FindIn(MorphologyRoots(), kMorphologyRootCount, path); }

std::string PathOf(const MorphologyNode* node)
{
    std::string path;
    PathTo(MorphologyRoots(), kMorphologyRootCount, node, &path);
    return path;
}

RulesFixture::RulesFixture() { rules.Load(prefs.morphologyRuleBits, prefs.morphologyStyles); }

void RulesFixture::Enable(const MorphologyNode* node, u32 textColour)
{
    rules.SetRule(node->ruleIndex, true);
    StoredHighlightStyle& style = prefs.morphologyStyles[node->ruleIndex];
    style.use = 1;
    style.hasTextColour = 1;
    style.SetTextColour(textColour);
}

// Clearing the bits alone would leave old colours in the styles, ready to return once a rule is
// set again, so both are reset.
void RulesFixture::DisableAll()
{
    u8 none[GreekMorphologyRules::kRuleBitBytes] = {};
    rules.Load(none, prefs.morphologyStyles);
    for (StoredHighlightStyle& style : prefs.morphologyStyles)
        style.Reset();
}
