// An explorer module: the topic index that leads from topics to their reference lists,
// with an optional title and information section.
#pragma once

#include "content/modules/ContentModule.h"
#include "content/modules/ExplorerTitleSection.h"
#include "content/modules/TopicIndexSection.h"

class CExplorerModule final : public CContentModule {
public:
    CExplorerModule() : m_topics(this), m_title(this) {}
    ~CExplorerModule() { Close(); }

    bool Load() override;
    void Clear() override;

    TopicIndexSection& Topics() { return m_topics; }
    ExplorerTitleSection& Title() { return m_title; }

private:
    TopicIndexSection m_topics;
    ExplorerTitleSection m_title;
};
