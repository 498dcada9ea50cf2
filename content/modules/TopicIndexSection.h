// The explorer's topic index (tag 11): a list of topic records by title, each topic record
// holding topic titles keyed by the address of the topic's packed reference list.
#pragma once

#include "content/modules/ModuleSection.h"
#include "content/modules/SectionHeader.h"
#include "content/modules/TextAddress.h"

struct TopicIndexHeader {
    SectionHeader section;
    std::uint16_t unused6;
};
static_assert(sizeof(TopicIndexHeader) == 8);

// One entry of the topic list: where it points, and the first topic key of the record it names.
struct TopicTableEntry {
    TextAddress listEntry;
    TextAddress firstKey;
};
static_assert(sizeof(TopicTableEntry) == 8);

class TopicIndexSection : public ModuleSection {
public:
    static constexpr std::uint16_t kTag = 11;
    static constexpr std::uint16_t kHeaderSize = 8;

    explicit TopicIndexSection(CContentModule* owner) { Init(owner); }
    ~TopicIndexSection();
    TopicIndexSection(const TopicIndexSection&) = delete;
    TopicIndexSection& operator=(const TopicIndexSection&) = delete;

    // Also fails, leaving the section absent, when the topic list has no end within its
    // record or names a topic record that does not exist or holds no key.
    bool Load(std::uint16_t& record);
    void Clear();

    // New size-prefixed copies (the caller frees them); null while the section is absent.
    void* CopyTopicList() const;
    void* CopyRecord(std::uint16_t record) const;
    // The packed reference list stored at the address; null when no valid list ends within
    // its record there.
    void* CopyReferenceList(const TextAddress& address) const;

    // The list entry whose topic record covers the topic; {0, 0} for an empty table.
    TextAddress FindTopicRange(const TextAddress& topic) const;
    // The topic's title with its NUL; null when its topic record does not hold it whole.
    void* FindTopicTitle(const TextAddress& topic) const;

    std::uint32_t TopicCount() const { return m_topicCount; }

private:
    bool BuildTopicTable();

    const TopicIndexHeader* m_header = nullptr;
    TopicIndexHeader m_headerCopy{};
    TopicTableEntry* m_topics = nullptr;
    std::uint32_t m_topicCount = 0;
};
