// The pending copies' destinations: kept whole and found by their text past hashes that collide
// and slots that fill, and none found once the batch lets them go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/device/DestinationIndex.h"

namespace {

TEST(DestinationIndexTest, EachAddedTextIsFoundByItsTextAndHashAndNoOtherIs)
{
    // Far more than the first slots hold, with every hash shared by three texts.
    std::vector<std::u16string> texts;
    for (int i = 0; i < 600; ++i)
        texts.push_back(u"\\Storage\\Orvane\\m" + std::u16string(1, char16_t(u'A' + i % 26)) + std::u16string(i / 26, u'x'));
    DestinationIndex index;
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < texts.size(); i += 2) {
        places.push_back(index.Add(texts[i], i / 3));
        EXPECT_TRUE(index.Contains(texts[i], i / 3)) << i;
    }
    // Each text is kept as it was added, however the buffer holding them grew.
    for (std::size_t i = 0; i < places.size(); ++i)
        EXPECT_EQ(index.TextOf(places[i]), texts[2 * i]) << i;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(index.Contains(texts[i], i / 3), i % 2 == 0) << i;
        EXPECT_FALSE(index.Contains(texts[i], i / 3 + 1000)) << i;  // the same text under another hash
    }
    index.Clear();
    for (std::size_t i = 0; i < texts.size(); i += 2)
        EXPECT_FALSE(index.Contains(texts[i], i / 3)) << i;
    EXPECT_EQ(index.TextOf(index.Add(texts[1], 7)), texts[1]);
    EXPECT_TRUE(index.Contains(texts[1], 7));
    EXPECT_FALSE(index.Contains(texts[0], 0));
}

}  // namespace
