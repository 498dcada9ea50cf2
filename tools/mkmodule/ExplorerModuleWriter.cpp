// The explorer module's record plan: format record, information, title, then the topic index:
// its topic list, one topic record per topic, and the reference lists in topic order, so that
// the topic keys ascend across the topic records as the reader's range search expects.
#include "tools/mkmodule/ExplorerModuleWriter.h"

#include "tools/mkmodule/SectionRecordBytes.h"

namespace {

constexpr std::uint16_t kTitleTag = 12;
constexpr std::uint16_t kTopicIndexTag = 11;
// Reference lists are packed into records of at most this many bytes.
constexpr std::size_t kListRecordLimit = 32768;
constexpr std::size_t kOffsetLimit = 0xFFFF;

ByteString Terminated(const ByteString& text)
{
    ByteString out = text;
    out.push_back(0);
    return out;
}

// Topic keys are stored low byte first.
void AppendLittleEndian16(ByteString& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

}  // namespace

bool BuildExplorerModule(const ExplorerModuleInput& input, PdbContents* out, std::string* error)
{
    const std::size_t topicCount = input.topics.size();
    const InfoArticles about =
        input.about.empty() ? InfoArticles{NamedArticle(std::string(input.title.begin(), input.title.end()))} : input.about;
    // After the format record, the information section, the title's two records and the
    // topic index's header.
    const std::size_t topicListRecord = 1 + InfoSectionRecords(input.name, about).size() + 2 + 1;
    const std::size_t firstListRecord = topicListRecord + 1 + topicCount;

    // Place every list; a list never straddles two records.
    std::vector<ByteString> listRecords;
    std::vector<std::vector<std::pair<std::uint16_t, std::uint16_t>>> keys(topicCount);
    for (std::size_t t = 0; t < topicCount; ++t) {
        if (input.topics[t].subtopics.empty()) {
            *error = "a topic without subtopics";
            return false;
        }
        for (const ExplorerSubtopic& subtopic : input.topics[t].subtopics) {
            if (subtopic.list.size() > kOffsetLimit) {
                *error = "the references of one subtopic outgrow a record";
                return false;
            }
            if (listRecords.empty() || listRecords.back().size() + subtopic.list.size() > kListRecordLimit)
                listRecords.emplace_back();
            ByteString& record = listRecords.back();
            keys[t].emplace_back(static_cast<std::uint16_t>(firstListRecord + listRecords.size() - 1),
                                 static_cast<std::uint16_t>(record.size()));
            record.insert(record.end(), subtopic.list.begin(), subtopic.list.end());
        }
    }
    if (firstListRecord + listRecords.size() > 0xFFFF) {
        *error = "too many records for one database";
        return false;
    }

    ByteString topicList;
    std::vector<ByteString> topicRecords;
    for (std::size_t t = 0; t < topicCount; ++t) {
        AppendBigEndian16(topicList, static_cast<std::uint16_t>(topicListRecord + 1 + t));
        AppendBigEndian16(topicList, 0);
        const ByteString title = Terminated(input.topics[t].title);
        topicList.insert(topicList.end(), title.begin(), title.end());
        ByteString& record = topicRecords.emplace_back();
        for (std::size_t s = 0; s < keys[t].size(); ++s) {
            AppendLittleEndian16(record, keys[t][s].first);
            AppendLittleEndian16(record, keys[t][s].second);
            const ByteString subtitle = Terminated(input.topics[t].subtopics[s].title);
            record.insert(record.end(), subtitle.begin(), subtitle.end());
        }
        record.insert(record.end(), 4, 0);
        if (record.size() > kOffsetLimit) {
            *error = "the subtopics of one topic outgrow a record";
            return false;
        }
    }
    topicList.insert(topicList.end(), 4, 0);
    if (topicList.size() > kOffsetLimit) {
        *error = "the topic list outgrows a record";
        return false;
    }

    StartModuleRecords(input.name, input.type, input.creator, input.version, about, out);
    PdbContents& pdb = *out;
    pdb.records.push_back(SectionHeaderRecord(6, 1, kTitleTag));
    pdb.records.push_back(Terminated(input.title));
    pdb.records.push_back(
        SectionHeaderRecord(8, static_cast<std::uint16_t>(1 + topicCount + listRecords.size()), kTopicIndexTag));
    pdb.records.push_back(std::move(topicList));
    for (ByteString& record : topicRecords)
        pdb.records.push_back(std::move(record));
    for (ByteString& record : listRecords)
        pdb.records.push_back(std::move(record));
    return true;
}
