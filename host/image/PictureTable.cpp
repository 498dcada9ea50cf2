// Ids are handed out in increasing order and never reused while the program runs,
// so a stale id finds nothing instead of someone else's picture.
#include "host/image/PictureTable.h"

#include <limits>
#include <memory>
#include <unordered_map>

namespace host::image {
namespace {

struct Table {
    std::unordered_map<std::uint32_t, std::unique_ptr<Picture>> pictures;
    std::uint32_t lastId = 0;
};

Table& Pictures()
{
    static Table table;
    return table;
}

}  // namespace

PictureId CreatePicture()
{
    Table& table = Pictures();
    if (table.lastId == std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    const std::uint32_t id = ++table.lastId;
    table.pictures.emplace(id, std::make_unique<Picture>());
    return PictureId(id);
}

Picture* FindPicture(PictureId id)
{
    auto found = Pictures().pictures.find(id.id());
    return found == Pictures().pictures.end() ? nullptr : found->second.get();
}

void DestroyPicture(PictureId id) { Pictures().pictures.erase(id.id()); }

}  // namespace host::image
