// Font factories and fonts of a content module, for tests of the font manager: each font
// is a fixed width a character and logs what it is asked to do.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "PAL/drawing/FontInterfaces.h"
#include "PAL/drawing/FontRequest.h"

// What the fake fonts did, kept apart from them since they end on Release.
struct FontLog {
    std::vector<u32> created;             // keys asked of a factory that served them
    std::vector<FontSpec> selected;
    std::multiset<const CFont*> released;
    std::vector<std::pair<const CFont*, int>> drawn;  // font, length
};

class FakeFont : public CFont {
public:
    FakeFont(CFontFactory* factory, FontLog& log, bool usable, i16 width)
        : m_factory(factory), m_log(log), m_usable(usable), m_width(width)
    {
    }
    CFontFactory* GetFactory() override { return m_factory; }
    bool Init(CFontIdAllocator*) override { return m_usable; }
    void Release() override
    {
        m_log.released.insert(this);
        delete this;
    }
    void Select(CUiServices*, const FontSpec* spec) override { m_log.selected.push_back(*spec); }
    i16 CharWidth(CUiServices*, char) override { return m_width; }
    i16 CharsWidth(CUiServices*, const char*, i16 len) override { return static_cast<i16>(m_width * len); }
    void DrawChars(CUiServices*, const char*, i16 len, i16, i16) override { m_log.drawn.push_back({this, len}); }

private:
    CFontFactory* m_factory;
    FontLog& m_log;
    bool m_usable;
    i16 m_width;
};

// A module's font factory: serves the keys it is given, each font `width` pixels a character.
class FakeFactory : public CFontFactory {
public:
    FakeFactory(FontLog& log, std::set<u32> keys, i16 width, bool usable = true)
        : m_log(log), m_keys(std::move(keys)), m_width(width), m_usable(usable)
    {
    }
    CFont* CreateFont(u32 key) override
    {
        if (!m_keys.count(key))
            return nullptr;
        m_log.created.push_back(key);
        return new FakeFont(this, m_log, m_usable, m_width);
    }

private:
    FontLog& m_log;
    std::set<u32> m_keys;
    i16 m_width;
    bool m_usable;
};
