// Reading the stored form of a button record.
#include "PAL/gadgets/ButtonRecord.h"

#include <cstring>

namespace {

// Turns the stored little-endian bytes of a button into a ButtonRecord field by field, since the
// native record's size follows the host's pointer size, and builds records without text from plain
// values.
template <typename T>
T ReadLittle(const u8* bytes)
{
    T value = 0;
    for (unsigned i = 0; i < sizeof(T); ++i)
        value = static_cast<T>(value | static_cast<T>(bytes[i]) << (8 * i));
    return value;
}

}  // namespace

ButtonRecord ReadStoredButtonRecord(const u8* bytes)
{
    ButtonRecord record{};
    record.commandID = ReadLittle<u16>(bytes);
    record.bitmapID = ReadLittle<u16>(bytes + 2);
    std::memcpy(record.text, bytes + 8, kButtonTextSize);
    // A text filling all 32 bytes gives up its last character to the NUL, so string functions stop
    // inside the field.
    record.text[kButtonTextSize - 1] = 0;
    record.fixedWidth = bytes[40];
    record.flags = bytes[41];
    record.textColor = ReadLittle<u32>(bytes + 44);
    record.backColor = ReadLittle<u32>(bytes + 48);
    return record;
}

ButtonRecord MakeButtonRecord(u16 command, u16 bitmapID, u8 flags, u8 fixedWidth)
{
    ButtonRecord record{};
    record.commandID = command;
    record.bitmapID = bitmapID;
    record.flags = flags;
    record.fixedWidth = fixedWidth;
    return record;
}
