// The identity of a dictionary or lexicon (tag 50): the work's name and code, and its logos,
// each in three variants.
#pragma once

#include "content/modules/ModuleSection.h"
#include "content/modules/PictureHolder.h"
#include "content/modules/SectionHeader.h"

struct IdentityHeader {
    SectionHeader section;
    char name[32];
    char code[8];
};
static_assert(sizeof(IdentityHeader) == 46);

class IdentitySection : public ModuleSection {
public:
    static constexpr std::uint16_t kTag = 50;
    static constexpr std::uint16_t kHeaderSize = 46;
    static constexpr std::uint16_t kVariants = 3;

    explicit IdentitySection(CContentModule* owner) { Init(owner); }

    bool Load(std::uint16_t& record);
    void Clear();

    // The name (true) or the code (false), always ended within its field; "" while absent.
    const char* GetText(bool name) const;
    // Logo logoAndVariant[0] in variant logoAndVariant[1], also stored in *out when out is
    // not null; null when there is no such logo or it does not decode.
    PictureHolder* GetLogo(const std::uint16_t logoAndVariant[2], PictureHolder** out) const;
    // Deletes what is attached to the logo, frees it and sets *logo to null.
    static void FreeLogo(PictureHolder** logo);

private:
    std::uint16_t m_logoCount = 0;
    IdentityHeader m_headerCopy{};
    const IdentityHeader* m_header = nullptr;
};
