// The pictures of a reference dictionary (tag 48): groups of three records, whose first
// holds a 16-bit id and the picture's PNG bytes.
#pragma once

#include "content/modules/ModuleSection.h"
#include "content/modules/PictureProvider.h"
#include "content/modules/SectionHeader.h"

class CPictureSection;

struct PictureListEntry {
    std::uint32_t id;
    CPictureSection* section;
};
static_assert(sizeof(PictureListEntry) == (sizeof(void*) == 8 ? 16 : 8));

class CPictureSection final : public CPictureProvider, public ModuleSection {
public:
    static constexpr std::uint16_t kTag = 48;

    explicit CPictureSection(CContentModule* owner) { Init(owner); }

    bool Load(std::uint16_t& record);
    void Clear();

    PictureHolder* GetPicture(const std::uint32_t* id, PictureHolder** out) override;
    void FreePicture(PictureHolder* picture) override;
    void* ListPictures(std::uint16_t* count) override;

private:
    // The group's first record when it holds at least its id.
    bool GroupRecord(std::uint16_t group, RecordView* out) const;

    std::uint16_t m_groupCount = 0;
    SectionHeader m_headerCopy{};
    const SectionHeader* m_header = nullptr;
};
