// Direct verse entry by keys: the typed book, chapter and verse, and whoever follows it. The
// typing itself is not taken here yet: no key is consumed and nothing changes.
#pragma once

#include "PAL/ApplicationLib/GrowArray.h"
#include "PAL/ApplicationLib/PalEvent.h"

class CVerseEntryListener {
public:
    virtual void OnVerseEntryChanged() = 0;

protected:
    ~CVerseEntryListener() = default;
};

class CVerseEntry {
public:
    bool AddListener(CVerseEntryListener* listener) { return m_listeners.Append(listener); }
    const GrowArray<CVerseEntryListener*>& Listeners() const { return m_listeners; }
    // The key filter that sees every event first; it never takes one.
    void FilterEvent(const PalEvent*) {}
    // True when the key went into the typed reference.
    bool HandleKey(const PalEvent*) { return false; }

private:
    GrowArray<CVerseEntryListener*> m_listeners{10};
};
