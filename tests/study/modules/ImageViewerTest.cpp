// Bible images over two image modules (MAPS and PICT) with pictures made here: a verse's list gathered
// module by module, each picture decoded once and kept while shown, and the viewer's paging
// and toolbar: titles cut at 20 characters, previous and next enabled as the list allows,
// the description or its stand-in.
#include <cstring>

#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/system/MemBlock.h"
#include "PAL/textview/TextView.h"
#include "StudyFixture.h"
#include "content/modules/PictureHolder.h"
#include "study/modules/ImageManager.h"
#include "study/modules/ImageViewerForm.h"
#include "study/modules/VerseImageList.h"

namespace {

constexpr u16 kVerse = 5;

class ImageViewerTest : public StudyFixture {
protected:
    void SetUp() override
    {
        StudyFixture::SetUp();
        // MAPS is row 0 of the image table: two pictures on the verse and one elsewhere.
        Install("maps.pdb", Images("MAPS",
                                   {{8, 6, 10, "Exactly twenty chars", "The first map.", false},
                                    {6, 4, 20, "Twenty-one charac...", "", true},
                                    {4, 4, 30, "Elsewhere", "Not on the verse.", false}},
                                   {{kVerse, {0, 1}}, {kVerse + 1, {2}}}));
        // PICT, row 1 of the image table, has one picture on the same verse.
        Install("pictures.pdb", Images("PICT", {{300, 400, 40, "Too big for the screen", "Tall.", false}},
                                       {{kVerse, {0}}}));
        ASSERT_TRUE(images.Open(3)) << images.Status();
        ASSERT_EQ(images.OpenCount(), 2u);
    }
    void TearDown() override
    {
        images.Close(true);
        StudyFixture::TearDown();
    }

    ImageManager images;
};

TEST_F(ImageViewerTest, AVersesListHoldsItsPicturesInModuleOrder)
{
    VerseImageList* list = VerseImageList::Create(&images, kVerse);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->EnsureItem(1), nullptr);
    ASSERT_NE(list->EnsureItem(2), nullptr) << "the second module's picture follows the first's";
    EXPECT_EQ(list->EnsureItem(2)->moduleIndex, 1);
    EXPECT_EQ(list->EnsureItem(3), nullptr);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->EnsureItem(0)->imageNumber, 0);
    EXPECT_EQ(list->EnsureItem(0)->kindFlag, 1u) << "a landscape";
    EXPECT_EQ(list->EnsureItem(1)->kindFlag, 0u) << "a face";
    char title[32];
    ASSERT_TRUE(list->GetTitle(1, title, sizeof title));
    EXPECT_STREQ(title, "Twenty-one charac...");
    EXPECT_EQ(Take(list->GetDescription(0)), std::string("The first map.", 15));
    EXPECT_EQ(list->GetDescription(1), nullptr);

    // Decoded once: the second request gives the picture already kept.
    PictureHolder* picture = list->GetPicture(0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(list->GetPicture(0), picture);
    list->FreePicture(0);
    EXPECT_EQ(list->EnsureItem(0)->picture, nullptr);
    list->GetPicture(1);
    VerseImageList::Destroy(list);  // frees the picture still kept

    VerseImageList* none = VerseImageList::Create(&images, kVerse + 2);
    EXPECT_EQ(none->Count(), 0);
    VerseImageList::Destroy(none);
}

TEST_F(ImageViewerTest, TheToolbarFollowsTheCurrentPicture)
{
    VerseImageList* list = VerseImageList::Create(&images, kVerse);
    CImageViewerForm form(nullptr);
    form.SetImageList(list);
    form.UpdateToolbar();
    auto button = [&form](u16 command) {
        for (u16 i = 0; i < CImageViewerForm::kButtonCount; ++i)
            if (form.Buttons()[i].command == command)
                return form.Buttons()[i];
        return ImageViewerButton{};
    };
    EXPECT_STREQ(button(kViewerTitle).text, "Exactly twenty chars") << "20 characters are shown whole";
    EXPECT_FALSE(button(kViewerPrevious).enabled);
    EXPECT_EQ(button(kViewerPrevious).bitmap, 1268);
    EXPECT_TRUE(button(kViewerNext).enabled);
    EXPECT_EQ(button(kViewerNext).bitmap, 1262);
    EXPECT_EQ(button(kViewerDescription).bitmap, 1272);
    EXPECT_EQ(button(kViewerClose).bitmap, 1220);
    for (u16 i = 0; i < CImageViewerForm::kButtonCount; ++i)
        EXPECT_FALSE(form.Buttons()[i].hidden);

    form.Move(1);
    EXPECT_EQ(form.CurrentIndex(), 1);
    EXPECT_STREQ(button(kViewerTitle).text, "Twenty-one charac...") << "21 characters: 17 and dots";
    EXPECT_TRUE(button(kViewerPrevious).enabled);
    EXPECT_EQ(button(kViewerPrevious).bitmap, 1266);
    EXPECT_TRUE(button(kViewerNext).enabled) << "the next module's picture is still to come";
    EXPECT_EQ(button(kViewerDescription).bitmap, 1270);
    form.Move(1);
    EXPECT_EQ(form.CurrentIndex(), 2);
    EXPECT_FALSE(button(kViewerNext).enabled);
    EXPECT_EQ(button(kViewerNext).bitmap, 1264);
    form.Move(1);
    EXPECT_EQ(form.CurrentIndex(), 2) << "no picture after the last";
    form.Move(-2);
    EXPECT_EQ(form.CurrentIndex(), 0);
    form.SetImageList(nullptr);
    VerseImageList::Destroy(list);
}

TEST_F(ImageViewerTest, DescriptionsAndPlacesOfPictures)
{
    VerseImageList* list = VerseImageList::Create(&images, kVerse);
    CImageViewerForm form(nullptr);
    form.SetImageList(list);
    EXPECT_EQ(Take(form.DescriptionText()), std::string("The first map.", 15));
    form.Move(1);
    EXPECT_EQ(Take(form.DescriptionText()), std::string("Image has no description", 25));
    form.SetImageList(nullptr);
    VerseImageList::Destroy(list);

    struct Case {
        u16 width, height;
        u16 x, y;
    } cases[] = {
        {40, 20, 100, 150},   // centred
        {240, 320, 0, 0},     // the screen's size
        {241, 100, 0, 0},     // wider: from the top left, not centred either way
        {100, 321, 0, 0},     // taller
    };
    for (const Case& c : cases) {
        const PalPoint at = PicturePlace(c.width, c.height, 240, 320);
        EXPECT_EQ(at.x, c.x) << c.width << "x" << c.height;
        EXPECT_EQ(at.y, c.y) << c.width << "x" << c.height;
    }
}

}  // namespace
