// Grouping of strings into blocks of sixteen.
#include "tools/rc/StringTableCompiler.h"

#include "tools/rc/ByteWriter.h"

namespace rc {

// Packs an id-to-text map into string blocks, one resource for each block that has at least one
// string. The map's ordering brings ids of a block together, so one forward pass yields the blocks
// in ascending order.
constexpr std::uint16_t kStringType = 6;  // RT_STRING
constexpr unsigned kStringsPerBlock = 16;

std::vector<CompiledResource> EncodeStringTables(const std::map<std::uint16_t, std::u16string>& strings)
{
    std::vector<CompiledResource> blocks;
    auto next = strings.begin();
    while (next != strings.end()) {
        unsigned block = next->first / kStringsPerBlock;
        ByteWriter out;
        for (unsigned place = 0; place < kStringsPerBlock; ++place) {
            // Id 35 falls in block 2 at place 3 and goes out under the name 3. Missing ids still
            // write a zero length, which keeps later places in position.
            auto found = strings.find(static_cast<std::uint16_t>(block * kStringsPerBlock + place));
            const std::u16string empty;
            const std::u16string& text = found == strings.end() ? empty : found->second;
            out.U16le(static_cast<std::uint16_t>(text.size()));
            for (char16_t unit : text)
                out.U16le(unit);
        }
        CompiledResource resource;
        resource.type.number = kStringType;
        resource.name.number = static_cast<std::uint16_t>(block + 1);
        resource.data = out.Take();
        blocks.push_back(std::move(resource));
        while (next != strings.end() && next->first / kStringsPerBlock == block)
            ++next;
    }
    return blocks;
}

}  // namespace rc
