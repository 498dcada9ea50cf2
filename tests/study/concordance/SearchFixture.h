// A small Bible (verses in Genesis, Exodus and Matthew) with its word concordance and its
// Strong's concordance, built with the module builder, and the search context over them.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ModuleFixture.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/ConcordanceModule.h"
#include "content/references/Versification.h"
#include "study/concordance/ConcordanceSearch.h"
#include "study/concordance/SearchRange.h"
#include "tools/mkmodule/ConcordanceModuleWriter.h"

class SearchFixture : public ModuleFixture {
protected:
    // Labels of the fixture's verses: G1..G6 (Genesis 1:1-6), G7 (Genesis 2:1), E1..E5
    // (Exodus 1:1-6), M1..M3 (Matthew 1:1-3).
    void SetUp() override;
    // Builds the modules; the books are shown in this order (0-based book numbers).
    void BuildModules(const std::vector<std::uint16_t>& bookOrder);

    // The verses the expression finds, positive phrases checked, as labels in result order.
    std::vector<std::string> Search(const char* expression);
    VerseIndex VerseOf(const std::string& label) const;
    std::string LabelOf(VerseIndex verse) const;

    // When set, every other verse of all three sections holds this text.
    std::string m_everyVerse;
    // When set, every other verse of the first two sections holds two words of its own that
    // sort before the fixture's words: the concordance has more keys than its verse words can
    // number, and most of the fixture's words have entries past them.
    bool m_largeVocabulary = false;
    // Spellings the word concordance keeps apart under numbered keys, as the demo's keeps LORD.
    std::vector<std::string> m_formsApart;
    // When set, the word concordance lists each verse's words for the phrase check.
    bool m_verseWords = false;
    // When set, the Bible type the verse words say they were taken from.
    std::uint32_t m_verseWordsBible = 0;
    // The form of the verse words.
    VerseWordsLayout m_verseWordsForm = VerseWordsLayout::kAsNeeded;
    // Verses (label, text) the Bible being read holds otherwise than the one the concordances
    // were made from, its type and records the same: a phrase its verse words find there shows
    // that they answered and not the text.
    std::vector<std::pair<std::string, std::string>> m_textRead;
    Versification m_versification;
    SearchRange m_range;
    std::unique_ptr<CBibleTextModule> m_bible;
    std::unique_ptr<CConcordanceModule> m_concordance;
    std::unique_ptr<CConcordanceModule> m_strongs;
    SearchContext m_context;
};
