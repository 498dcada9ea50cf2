// Event data laid out by hand, field by field at the offsets each event's definition gives
// (their receivers rely on them), and the events a post left in the thread's
// queue: what the tests of the events' read and post pairs compare with.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "PAL/ApplicationLib/EventQueue.h"
#include "host/win/WinUser.h"

namespace event_bytes {

static_assert(std::endian::native == std::endian::little, "the expected bytes are written low byte first");

class DataBytes {
public:
    DataBytes& At(std::size_t offset, std::uint64_t value, std::size_t size)
    {
        EXPECT_LE(offset + size, m_bytes.size());
        for (std::size_t i = 0; i < size && offset + i < m_bytes.size(); ++i)
            m_bytes[offset + i] = static_cast<u8>(value >> (8 * i));
        return *this;
    }
    DataBytes& U8(std::size_t offset, u8 value) { return At(offset, value, 1); }
    DataBytes& U16(std::size_t offset, u16 value) { return At(offset, value, 2); }
    DataBytes& U32(std::size_t offset, u32 value) { return At(offset, value, 4); }
    DataBytes& Pointer(std::size_t offset, const void* value)
    {
        return At(offset, reinterpret_cast<std::uintptr_t>(value), sizeof value);
    }

    // An event of the type carrying these bytes, everything else zero.
    PalEvent Event(u32 type) const
    {
        PalEvent event;
        event.eType = type;
        std::memcpy(event.data.raw, m_bytes.data(), m_bytes.size());
        return event;
    }
    const std::array<u8, sizeof PalEvent::Data::raw>& Bytes() const { return m_bytes; }

private:
    std::array<u8, sizeof PalEvent::Data::raw> m_bytes{};
};

// A value that stands for a pointer an event carries; never followed.
template <typename T>
T* FakePointer(std::uintptr_t value)
{
    return reinterpret_cast<T*>(value);
}

// The PAL events waiting in the thread's queue, taken off it.
inline std::vector<PalEvent> TakeQueuedEvents()
{
    std::vector<PalEvent> events;
    MSG msg;
    while (PeekMessageW(&msg, HWND(), kPalEventMessage, kPalEventMessage, PM_REMOVE)) {
        if (msg.wParam != kPalEventTag)
            continue;
        auto* event = reinterpret_cast<PalEvent*>(msg.lParam);
        events.push_back(*event);
        FreeQueuedEvent(event);
    }
    return events;
}

// The one event a post queued: of the type, with exactly the expected data bytes (the unused
// ones zero). Its other fields are the caller's to check.
inline PalEvent ExpectPosted(u32 type, const DataBytes& expected)
{
    const std::vector<PalEvent> events = TakeQueuedEvents();
    EXPECT_EQ(events.size(), 1u);
    if (events.empty())
        return PalEvent{};
    const PalEvent& event = events.front();
    EXPECT_EQ(event.eType, type);
    const std::array<u8, sizeof PalEvent::Data::raw> posted = std::to_array(event.data.raw);
    EXPECT_EQ(posted, expected.Bytes());
    return event;
}

// The fields in front of the data, zero in an event that carries no pen state.
inline void ExpectNoPenState(const PalEvent& event)
{
    EXPECT_EQ(event.penDown, 0);
    EXPECT_EQ(event.tapCount, 0);
    EXPECT_EQ(event.screenX, 0);
    EXPECT_EQ(event.screenY, 0);
}

// Every test starts and ends with an empty queue.
class EventDataTest : public ::testing::Test {
protected:
    void SetUp() override { EvtDiscardQueuedEvents(); }
    void TearDown() override { EvtDiscardQueuedEvents(); }
};

}  // namespace event_bytes
