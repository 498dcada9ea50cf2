// The image viewer run modally over the fake study host on the pictures two image modules
// give one verse, each page drawn on the screen and written as a snapshot: a small picture
// centred with its own pixels, one larger than the screen from the top left corner, and the
// toolbar's Next paging through both modules.
#include "StudyFormFixture.h"

#include <algorithm>
#include <string>
#include <utility>

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "content/databases/CatalogueRecords.h"
#include "content/databases/DatabaseList.h"
#include "host/display/Snapshot.h"
#include "host/sys/Clock.h"
#include "host/gdi/Surface.h"
#include "host/win/WinUser.h"
#include "host/win/controls/CommandBar.h"
#include "study/modules/ImageManager.h"
#include "study/modules/ImageViewerForm.h"
#include "study/modules/VerseImageList.h"
#include "tests/PAL/forms/ModalSteps.h"
#include "tests/TestPictures.h"
#include "tests/host/display/PngFixtures.h"
#include "tools/mkmodule/ImageModuleWriter.h"

namespace {

constexpr u16 kVerse = 5;

struct Picture {
    u16 width, height;
    u8 red;
    const char* title;
};

// A picture whose pixel (x, y) is (red, 8x, 8y), so that a point of the screen tells which
// picture and which of its pixels lies there.
u32 PixelOf(const Picture& p, int x, int y) { return u32(p.red) << 16 | u32(u8(x * 8)) << 8 | u8(y * 8); }

ByteString Png(const Picture& p)
{
    test_png::PngSpec spec;
    spec.width = p.width;
    spec.height = p.height;
    spec.colorType = 2;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const u32 pixel = PixelOf(p, x, y);
            spec.rows.insert(spec.rows.end(), {u8(pixel >> 16), u8(pixel >> 8), u8(pixel)});
        }
    return test_png::Encode(spec);
}

class ImageViewerScreenTest : public StudyFormFixture {
protected:
    // The reader's own mode, where the image modules open; the steps run on a fake clock.
    void SetUp() override
    {
        StudyFormFixture::SetUp();
        host::sys::UseFakeClock(1000);
        StartApplication();
    }
    void TearDown() override
    {
        StudyFormFixture::TearDown();
        host::sys::UseRealClock();
    }

    u16 RunModalSteps(CPALForm& form, std::vector<std::function<void()>> steps)
    {
        return ::RunModalSteps(m_app->MainWindow(), form, std::move(steps));
    }

    static void Post(u16 command)
    {
        PalEvent event{};
        event.eType = menuEvent;
        event.data.menu.itemID = command;
        EvtAddEventToQueue(&event);
    }

    void Install(const char* file, u32 type, const std::vector<Picture>& pictures)
    {
        ImageModuleInput input;
        input.name = "Pictures";
        input.type = type;
        input.version = 105;
        input.screenSize = 240u << 16 | 320u;
        input.density = 144;
        for (u16 i = 0; i < pictures.size(); ++i) {
            ImageEntry entry;
            entry.png = Png(pictures[i]);
            entry.width = pictures[i].width;
            entry.title = ByteString(pictures[i].title, pictures[i].title + std::char_traits<char>::length(pictures[i].title));
            input.images.push_back(entry);
            input.verseImages[kVerse].push_back(i);
        }
        PdbContents contents;
        std::string error;
        ASSERT_TRUE(BuildImageModule(input, &contents, &error)) << error;
        StudyFormFixture::Install(file, kImageCreator, contents);
    }
};

TEST_F(ImageViewerScreenTest, EachPageShowsItsPictureWhereItBelongs)
{
    // MAPS and PICT are the catalogue's image rows 0 and 1.
    const Picture map{8, 6, 10, "Small map"}, face{6, 4, 20, "Small face"}, tall{300, 400, 40, "Larger than screen"};
    Install("maps.pdb", FourCharCode("MAPS"), {map, face});
    Install("pictures.pdb", FourCharCode("PICT"), {tall});
    ImageManager images;
    ASSERT_TRUE(images.Open(3)) << images.Status();
    VerseImageList* list = VerseImageList::Create(&images, kVerse);
    ASSERT_NE(list, nullptr);
    CImageViewerFormPpc viewer(m_host.get());
    viewer.SetImageList(list);

    std::vector<std::function<void()>> steps;
    for (const Picture* page : {&map, &face, &tall}) {
        steps.push_back([&, page] {
            SCOPED_TRACE(page->title);
            FrmUpdateForm(kImageViewerFormID, frmDrawUpdateCode);
        });
        steps.push_back([&, page] {
            SCOPED_TRACE(page->title);
            const std::string path = TestPicturePath(std::string("viewer-") + std::to_string(page->red) + ".png");
            EXPECT_TRUE(host::display::WriteScreenPng(path.c_str())) << path;
            EXPECT_STREQ(viewer.Buttons()[1].text, page->title);
            i16 w = 0, h = 0;
            WinGetDisplayExtent(&w, &h);
            POINT origin{0, 0};
            ClientToScreen(viewer.GetSafeHwnd(), &origin);
            const PalPoint at = PicturePlace(page->width, page->height, w, h);
            const host::gdi::Surface& screen = host::gdi::Screen();
            // Its last pixel on the form, and one well inside; beside a small one the form is white.
            const int right = std::min<int>(page->width, w) - 1, bottom = std::min<int>(page->height, h) - 1;
            for (const auto& [x, y] : {std::pair{right, bottom}, std::pair{right / 2, bottom / 2}})
                EXPECT_EQ(screen.At(origin.x + at.x + x, origin.y + at.y + y) & 0xFFFFFF, PixelOf(*page, x, y))
                    << x << "," << y;
            if (page->width < w) {
                EXPECT_EQ(screen.At(origin.x + at.x + page->width + 2, origin.y + at.y) & 0xFFFFFF, 0xFFFFFFu);
            }
            // The command bar spans the form's top.
            RECT bar{};
            GetWindowRect(GetDlgItem(viewer.GetSafeHwnd(), kViewerCommandBarID), &bar);
            EXPECT_EQ(bar.right - bar.left, w);
            EXPECT_GT(bar.bottom - bar.top, 0);
            // The toolbar's Next, as its button posts it; after the last page, Close as well.
            Post(kViewerNext);
            if (page == &tall)
                Post(kViewerClose);
        });
    }
    RunModalSteps(viewer, std::move(steps));
    EXPECT_EQ(viewer.CurrentIndex(), 2) << "Next stops at the last picture";
    viewer.SetImageList(nullptr);
    VerseImageList::Destroy(list);
    images.Close(true);
}

TEST_F(ImageViewerScreenTest, TheBarIsBuiltOnceAndMovesReuseItsPictures)
{
    const Picture map{8, 6, 10, "Small map"}, face{6, 4, 20, "Small face"};
    Install("maps.pdb", FourCharCode("MAPS"), {map, face});
    ImageManager images;
    ASSERT_TRUE(images.Open(1)) << images.Status();
    VerseImageList* list = VerseImageList::Create(&images, kVerse);
    ASSERT_NE(list, nullptr);
    CImageViewerFormPpc viewer(m_host.get());
    viewer.SetImageList(list);
    auto image = [&](u16 command) {
        TBBUTTON button{};
        const LRESULT index = viewer.Toolbar().SendMessage(TB_COMMANDTOINDEX, command);
        viewer.Toolbar().SendMessage(TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&button));
        return button.iBitmap;
    };
    std::vector<int> first, later;
    RunModalSteps(viewer, {[&] {
                               EXPECT_EQ(viewer.Toolbar().SendMessage(TB_BUTTONCOUNT), CImageViewerForm::kButtonCount);
                               for (u16 command : {kViewerPrevious, kViewerNext, kViewerDescription})
                                   first.push_back(image(command));
                               viewer.Move(1);
                               viewer.Move(-1);
                               viewer.Move(1);
                               viewer.Move(-1);
                               for (u16 command : {kViewerPrevious, kViewerNext, kViewerDescription})
                                   later.push_back(image(command));
                               // The title is drawn centred in its button.
                               EXPECT_EQ(viewer.Toolbar().SetDrawTextFlags(1, 1) & 1, 1u);
                               viewer.EndModalLoop(0);
                           }});
    EXPECT_EQ(later, first);
    viewer.SetImageList(nullptr);
    VerseImageList::Destroy(list);
    images.Close(true);
}

}  // namespace
