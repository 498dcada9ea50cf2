// The style section of a module (tag 19): each data record one style sheet, chosen by its
// variant and sheet id, with its 78-byte styles in stored form.
#pragma once

#include <cstdint>

#include "content/modules/ModuleSection.h"
#include "content/modules/SectionHeader.h"

class CModuleStyleProvider;

// The fixed part of a style-sheet record: variant, sheet id, name, count of styles.
constexpr std::uint32_t kModuleSheetHeaderSize = 38;

class StyleSheetSection : public ModuleSection {
public:
    static constexpr std::uint16_t kHeaderSize = 6;

    StyleSheetSection() = default;
    ~StyleSheetSection();
    StyleSheetSection(const StyleSheetSection&) = delete;
    StyleSheetSection& operator=(const StyleSheetSection&) = delete;

    bool Load(std::uint16_t* recordIndexInOut);
    void Clear();

    // Made on first request; null while the section is absent.
    CModuleStyleProvider* GetStyleProvider();
    // The variant of the first sheet; 1 when there is none.
    std::uint16_t FirstSheetVariant() const;
    std::uint16_t SheetCount() const { return IsPresent() ? m_header.count : 0; }

private:
    SectionHeader m_header = {};
    CModuleStyleProvider* m_provider = nullptr;
};
