// The Greek highlight rules the user enabled: one bit per category of the category tree,
// kept as the preference record's rule bits (the most significant bit of the first byte is
// rule 0), and the categories' styles, which live in the preference record. A word's tag is
// matched against the parts of speech in tree order; the first that reads it decides.
#pragma once

#include "PAL/system/GrowArray.h"
#include "content/formatters/MorphologyRules.h"
#include "content/formatters/TagMatchTable.h"
#include "study/morphology/MorphologyTree.h"

struct StoredHighlightStyle;

// Told when the rules changed, so that the text is laid out again.
class CMorphologyRulesListener {
public:
    virtual void OnRulesChanged() = 0;

protected:
    ~CMorphologyRulesListener() = default;
};

class GreekMorphologyRules final : public MorphologyRules {
public:
    static constexpr u32 kRuleBitBytes = 28;

    GreekMorphologyRules() = default;
    GreekMorphologyRules(const GreekMorphologyRules&) = delete;
    GreekMorphologyRules& operator=(const GreekMorphologyRules&) = delete;

    // styles: one per rule index, kMorphologyNodeCount of them, used in place; null reads
    // every style as reset.
    void Load(const u8* prefBits, StoredHighlightStyle* styles);
    void Save(u8* prefBits) const;
    void SetRule(u16 rule, bool on);
    bool IsRuleEnabled(u16 rule) const;

    const MorphologyNode* GetRoots() const { return MorphologyRoots(); }
    u16 RootCount() const { return kMorphologyRootCount; }
    // The node's rule or that of a node below it is enabled.
    bool IsAnyEnabled(const MorphologyNode* node) const;
    // Any rule of the count of rule indexes from the node's on.
    bool IsAnyEnabled(const MorphologyNode* first, u16 count) const;
    // The stored style of the node's rule; null while no styles are bound.
    StoredHighlightStyle* StoredStyle(const MorphologyNode* node) const;
    HighlightStyle NodeStyle(const MorphologyNode* node) const;

    // Non-zero when the part of speech that reads the tag has a rule enabled; io then holds
    // the merged style of the enabled categories the tag falls into. A tag's merged style is
    // remembered until the rules or styles change, as a screen asks the same tags again.
    u8 MatchTag(const char* tag, HighlightStyle* io) override;
    // A tag's answer takes of the word only its colours, as said above; the stamp is new
    // with every ForgetMatches.
    u32 AnswersStamp() const override { return m_stamp; }
    // Whether the part's grammar reads the tag; io changes only when a rule of the part is on.
    bool ApplyRule(const MorphologyNode* root, const char* tag, HighlightStyle* io) const;
    // The remembered matches go: for whoever changed a stored style in place.
    void ForgetMatches()
    {
        m_matches.Clear();
        m_anyEnabledKnown = false;
        m_stamp = NewAnswersStamp();
    }

    bool AddListener(CMorphologyRulesListener* listener) { return m_listeners.Append(listener); }
    void RemoveListener(CMorphologyRulesListener* listener);
    // Tells the listeners, the remembered matches forgotten first.
    void NotifyRulesListeners();

private:
    // A tag as the first part that reads it left it, before the word's own colours fill in.
    struct TagMatch {
        u8 result = 0;
        bool styled = false;
        HighlightStyle merged;
    };

    // -1 when the part does not read the tag; 1 when merged holds the style of its enabled
    // categories, not yet finalized against the word; 0 when it reads it with no style.
    int MatchPart(const MorphologyNode* root, const char* tag, const HighlightStyle& word, HighlightStyle* merged) const;
    TagMatch MatchUncached(const char* tag, const HighlightStyle& word) const;

    // Whether any rule is on, known until the rules change.
    bool AnyRuleEnabled();
    // Unique among every rule set's stamps of the run, never 0.
    static u32 NewAnswersStamp();

    TagMatchTable<TagMatch> m_matches;
    bool m_anyEnabledKnown = false;
    bool m_anyEnabled = false;
    u32 m_stamp = NewAnswersStamp();
    GrowArray<CMorphologyRulesListener*> m_listeners{10};
    u8 m_bits[kRuleBitBytes] = {};
    StoredHighlightStyle* m_styles = nullptr;
};
