// The explorer topic index of the explorer product mode, bound by type code through the
// open-database cache, and its sections' answers; while none is bound its empty module
// answers as absent sections do.
#pragma once

#include <cstdint>

#include "content/modules/TextAddress.h"

class CExplorerModule;

class ExplorerBinding {
public:
    ExplorerBinding();
    ~ExplorerBinding() = default;
    ExplorerBinding(const ExplorerBinding&) = delete;
    ExplorerBinding& operator=(const ExplorerBinding&) = delete;

    // Type 0, or a product mode other than the explorer, binds nothing and succeeds.
    bool Bind(std::uint32_t type);
    void Release(bool clearStatus);

    // New size-prefixed blocks that the caller frees, or null.
    void* GetTopicList() const;
    void* GetRecordCopy(std::uint16_t record) const;
    TextAddress FindTopicRange(TextAddress topic) const;
    void* GetReferenceList(TextAddress address) const;
    void* GetTopicTitle(TextAddress topic) const;
    void* GetInfoText() const;
    void* GetTitle() const;

    // Never null: the empty module while none is bound.
    CExplorerModule* Module() const { return m_module; }
    bool IsBound() const;
    std::uint32_t Type() const { return m_type; }
    std::uint32_t Status() const { return m_status; }

    static CExplorerModule& EmptyModule();

private:
    std::uint32_t m_type = 0;
    CExplorerModule* m_module;
    std::uint32_t m_status = 0;
};
