// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/page_view.h"

#include <QImage>
#include <array>
#include <filesystem>

#include "tests/shell/shell_fixture.h"

namespace scriptal::testing {
namespace {

using Item = Menus::WindowItem;
using DrawOp = HeadlessDesktop::DrawOp;

class PageViewTest : public ShellTest {
  protected:
    // A white photo with a black bar clear of its edges: prepared, so analysed in windows.
    std::string photo(const std::string& name) {
        QImage image(120, 90, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int y = 20; y < 30; ++y)
            for (int x = 20; x < 80; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
        const std::string path = (dir / "pages" / name).string();
        EXPECT_TRUE(image.save(QString::fromStdString(path)));
        return path;
    }
    // Outlines are told from the rest of the drawing by their colour, 255, 0, 255. Changing that
    // colour in the page view would leave this list empty.
    std::vector<DrawOp> outlines() const {
        std::vector<DrawOp> ops;
        for (const DrawOp& op : d.drawOps)
            if (op.kind == DrawOp::Rectangle && op.colour == Rgb{255, 0, 255}) ops.push_back(op);
        return ops;
    }
};

TEST_F(PageViewTest, APreparedPageSwitchesToItsPictureAndBack) {
    start();
    load(photo("PHOTO.PNG"));
    ASSERT_TRUE(hasPreparedPage(s, kFirstSlot));
    const int window = imageWindowOf(kFirstSlot);
    EXPECT_EQ(d.windowItems[window],
              (std::vector<Item>{{kShowPictureCommand,
                                  "Show the picture as loaded (not the prepared page)", false},
                                 {kOutlineWindowsCommand, "Outline the analysis windows", false}}));

    // The menu command is a toggle: the first one sets the loaded picture over the page and checks
    // the item, the second one undoes both.
    event(EventKind::MenuCommand, window, kShowPictureCommand);
    // Presence is tested with count, and asserted before the indexing below, because operator[] on
    // a map would create the missing entry and then compare its defaults.
    ASSERT_EQ(d.sourcePictures.count(window), 1u);
    EXPECT_EQ(d.sourcePictures[window].width, 120);
    EXPECT_EQ(d.sourcePictures[window].height, 90);
    EXPECT_EQ(d.sourcePictures[window].sheet, s.slot[kFirstSlot].manuscript.preparation.sheet);
    EXPECT_TRUE(d.windowItems[window][0].checked);
    EXPECT_EQ(d.log.back(), "repaint " + std::to_string(window));

    event(EventKind::MenuCommand, window, kShowPictureCommand);
    EXPECT_EQ(d.sourcePictures.count(window), 0u) << "the prepared page again";
    EXPECT_FALSE(d.windowItems[window][0].checked);
}

TEST_F(PageViewTest, TheAnalysisWindowsAreOutlinedAtEachRepaint) {
    start();
    d.recordDrawing = true;
    load(photo("PHOTO.PNG"));
    const int window = imageWindowOf(kFirstSlot);
    event(EventKind::Repaint, window);
    EXPECT_TRUE(outlines().empty());
    event(EventKind::MenuCommand, window, kOutlineWindowsCommand);
    EXPECT_TRUE(d.windowItems[window][1].checked);
    // The record is emptied between the menu command and the repaint, so the outlines counted next
    // come from the repaint alone.
    d.drawOps.clear();
    event(EventKind::Repaint, window);
    const auto& windows = s.slot[kFirstSlot].manuscript.preparation.windows;
    ASSERT_EQ(outlines().size(), windows.size());
    const std::vector<DrawOp> drawn = outlines();
    for (size_t i = 0; i < windows.size(); ++i) {
        const DrawOp& op = drawn[i];
        EXPECT_EQ(op.window, window);
        // The corners are inclusive, hence the - 1: a window at x 0 with a width of 120 ends at x
        // 119.
        EXPECT_EQ((std::array{op.x1, op.y1, op.x2, op.y2}),
                  (std::array{windows[i].x, windows[i].y, windows[i].x + windows[i].width - 1,
                              windows[i].y + windows[i].height - 1}));
    }
    event(EventKind::MenuCommand, window, kOutlineWindowsCommand);
    d.drawOps.clear();
    event(EventKind::Repaint, window);
    EXPECT_TRUE(outlines().empty());
}

// A picture analysed as it is has no page to switch from; a picture file gone since says so.
TEST_F(PageViewTest, APictureAsItIsHasNoItemsAndAFileGoneKeepsThePage) {
    start();
    load(picture("SCAN.BMP", 120, 90));
    EXPECT_FALSE(hasPreparedPage(s, kFirstSlot));
    EXPECT_EQ(d.windowItems.count(imageWindowOf(kFirstSlot)), 0u);
    // The command is sent although the window has no such item. It has to be ignored for a page
    // that was never prepared.
    event(EventKind::MenuCommand, imageWindowOf(kFirstSlot), kShowPictureCommand);
    EXPECT_TRUE(d.sourcePictures.empty());

    const std::string path = photo("GONE.PNG");
    load(path);
    const int slot = kFirstSlot + 1;
    ASSERT_TRUE(hasPreparedPage(s, slot));
    // The picture as loaded is read from its file again when the item is chosen, so removing the
    // file after the load is enough to make the switch fail. The prepared page then stays in view
    // and the slot's flag stays false.
    std::filesystem::remove(path);
    d.messages.clear();
    event(EventKind::MenuCommand, imageWindowOf(slot), kShowPictureCommand);
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{"Unreadable file."}));
    EXPECT_TRUE(d.sourcePictures.empty());
    EXPECT_FALSE(s.slot[slot].showingPicture);
}

TEST_F(PageViewTest, TheItemsFollowTheLanguage) {
    start();
    load(photo("PHOTO.PNG"));
    s.french = true;
    // Changing s.french does not touch items already on a menu. They take the new language when
    // showPageItems sets them again, and there must still be two of them, not four.
    showPageItems(s, d, kFirstSlot);
    const auto& items = d.windowItems[imageWindowOf(kFirstSlot)];
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text,
              "Afficher l'image charg\xE9"
              "e (pas la page pr\xE9par\xE9"
              "e)");
    EXPECT_EQ(items[1].text, "Entourer les fen\xEAtres d'analyse");
}

}  // namespace
}  // namespace scriptal::testing
