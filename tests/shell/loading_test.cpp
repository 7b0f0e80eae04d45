// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <filesystem>
#include <fstream>

#include "shell/image_loading.h"
#include "shell/slots_and_windows.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/encoded_image.h"

namespace scriptal::testing {
namespace {

// Each case runs one Load command. A wrong name or a missing file gives a message and brings the
// dialog back, hence two dialogs, the second cancelled because no choice is left. Too little
// memory or an unreadable picture gives a message and ends the command after one dialog.
TEST_F(ShellTest, LoadRefusesWithTheRightMessageAndAsksAgain) {
    start();
    const std::string scan = picture("SCAN.BMP");
    const std::string lower = picture("low.bmp");
    // The name is nothing but an extension. It passes the check of the extension, so there is no
    // message, yet nothing is loaded.
    const std::string empty = picture(".BMP");
    const std::string bad = writeFile("BAD.PCX", std::string(300, '\x55'));
    const std::string missing = pagesDir() + "/MISSING.BMP";
    const std::string text = writeFile("SCAN.TXT", "text");
    const std::string jpg = writeFile("SCAN.JPG", "jpeg");
    // The length is read from the disk, so the memory cases can sit exactly on the limit whatever
    // the encoder writes.
    const int64_t length = static_cast<int64_t>(std::filesystem::file_size(scan));
    // Four million pixels that are nearly all alike compress to a very small file. That gives a
    // picture whose file passes the memory check while its decoded form may not.
    QImage page(2000, 2000, QImage::Format_Mono);
    page.fill(1);
    for (int y = 100; y < 1900; y += 40) page.setPixel(y, y, 0);
    const std::vector<uint8_t> png = encodeImage(page, "png");
    const std::string large = writeFile("LARGE.PNG", std::string(png.begin(), png.end()));
    // A BMP of 100 x 80 px cut after its first rows.
    const std::string damaged =
        writeFile("CUT.BMP", encodeBmp1(Raster::blank(100, 80)).substr(0, 200));
    struct Case {
        const char* what;
        bool french;
        std::vector<std::string> choices;
        int64_t freeBlock;
        std::vector<std::string> messages;
        size_t dialogs;
        std::string loaded;  // name in slot 2 afterwards
    };
    // The free block must be strictly larger than what is needed. For SCAN.BMP that is the file's
    // length plus 100 x 80 x 5 = 40,000 bytes, so length + 40,000 is refused and length + 40,001
    // loads. LARGE.PNG needs 2,000 x 2,000 x 5 = 20,000,000 bytes besides its file, more than the
    // 10,485,760 of its first case and less than the 1,073,741,824 of its second.
    const Case cases[] = {
        {"cancelled at once", false, {}, 1 << 30, {}, 1, ""},
        {"wrong name", false, {text}, 1 << 30, {"Wrong filename"}, 2, ""},
        {"wrong name, French", true, {text}, 1 << 30, {"Nom de fichier incorrect."}, 2, ""},
        {"a JPEG name, not a JPEG", false, {jpg}, 1 << 30, {"Unreadable file."}, 1, ""},
        {"missing file", false, {missing}, 1 << 30, {"This file doesn't exist !"}, 2, ""},
        {"missing file, French", true, {missing}, 1 << 30, {"Ce fichier n'existe pas !"}, 2, ""},
        {"lower-case extension", false, {lower}, 1 << 30, {}, 1, "low.bmp"},
        {"empty name part", false, {empty}, 1 << 30, {}, 1, ""},
        // The file and its 100 x 80 px decoded at 5 bytes a pixel.
        {"the decoded picture is the free block",
         false,
         {scan},
         length + 40'000,
         {"No more memory available."},
         1,
         ""},
        {"the decoded picture fits", false, {scan}, length + 40'001, {}, 1, "SCAN.BMP"},
        {"memory, French",
         true,
         {scan},
         length + 40'000,
         {"D\xE9sol\xE9, m\xE9moire pleine."},
         1,
         ""},
        {"the file is the free block", false, {scan}, length, {"No more memory available."}, 1, ""},
        // A few KB that claim 4 million pixels: their length passes, their picture does not.
        {"a small file of a large picture",
         false,
         {large},
         int64_t{10} << 20,
         {"No more memory available."},
         1,
         ""},
        {"a large picture in ample memory", false, {large}, int64_t{1} << 30, {}, 1, "LARGE.PNG"},
        {"a damaged picture",
         false,
         {damaged},
         1 << 30,
         {"Unreadable file. The picture is damaged or truncated."},
         1,
         ""},
        {"a damaged picture, French",
         true,
         {damaged},
         1 << 30,
         {"Lecture impossible. L'image est endommag\xE9"
          "e ou tronqu\xE9"
          "e."},
         1,
         ""},
        {"unreadable", false, {bad}, 1 << 30, {"Unreadable file."}, 1, ""},
        {"unreadable, French", true, {bad}, 1 << 30, {"Lecture impossible."}, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case must find slot 2 free and no picture of the same name loaded, or SCAN.BMP
        // would be turned away as already loaded. The reset is handed the shell's state only, so
        // the desktop's window 2 is taken out separately.
        resetAllSlots(s);
        d.windowTable.erase(2);
        d.messages.clear();
        d.fileDialogsShown.clear();
        s.lastChosenPath.clear();
        s.french = c.french;
        d.freeBlock = c.freeBlock;
        // Each dialog takes the next choice, and a dialog that finds none left counts as
        // cancelled. One choice is therefore enough for the cases that show two dialogs.
        d.fileChoices.assign(c.choices.begin(), c.choices.end());
        command(kLoadCommand);
        EXPECT_EQ(messageTexts(), c.messages);
        ASSERT_EQ(d.fileDialogsShown.size(), c.dialogs);
        EXPECT_EQ(s.slot[2].manuscript.name, c.loaded);
        // The slot and its window go together: a refused picture must leave neither a loaded slot
        // nor an open window.
        EXPECT_EQ(s.slot[2].loaded(), !c.loaded.empty());
        EXPECT_EQ(d.exists(2), !c.loaded.empty());
        // A refused name comes back pre-filled in the dialog shown again.
        if (c.dialogs == 2) {
            EXPECT_EQ(d.fileDialogsShown[1].fileName, c.choices[0]);
        }
    }
}

TEST_F(ShellTest, LoadCallsACutJpegUnreadableWithWhatItsReaderSaid) {
    start();
    std::ifstream in(std::string(SCRIPTAL_TEST_DATA) + "/photos/scan_tdp_AN_0001.jpg",
                     std::ios::binary);
    // Only the first 5,000 bytes are kept, so the file begins as a real JPEG and breaks off inside
    // its data. The reader may still decode part of it, and the load has to refuse that part too.
    std::string jpeg(5000, '\0');
    in.read(jpeg.data(), 5000);
    load(writeFile("CUT.JPG", jpeg));  // it was analysed as a page of 49 % ink
    ASSERT_EQ(messageTexts().size(), 1u);
    // Only the beginning is compared, up to the opening quote, because the words after it come
    // from the picture reader. The whole message is printed if the check fails.
    EXPECT_EQ(messageTexts()[0].rfind("Unreadable file. The picture is damaged or truncated. "
                                      "The picture reader says: \"",
                                      0),
              0u)
        << messageTexts()[0];
    EXPECT_FALSE(s.slot[2].loaded());
}

TEST_F(ShellTest, LoadOpensThePictureDialogAndShowsTheNotice) {
    start();
    const std::string scan = picture("SCAN.BMP", 120, 90);
    load(scan);
    ASSERT_EQ(d.fileDialogsShown.size(), 1u);
    const FileDialogSpec& dlg = d.fileDialogsShown[0];
    EXPECT_EQ(dlg.title, "Choose a picture");
    // No picture has been loaded yet, so the dialog falls back on the program's directory. The
    // second load below opens in the directory of the first picture.
    EXPECT_EQ(dlg.directory, programDir());
    EXPECT_EQ(dlg.defaultExtension, "PCX");
    ASSERT_EQ(dlg.filters.size(), 3u);
    EXPECT_EQ(dlg.filters[0].description, "PCX files");
    EXPECT_EQ(dlg.filters[0].pattern, "*.PCX");
    EXPECT_EQ(dlg.filters[1].description, "BMP files");
    EXPECT_EQ(dlg.filters[1].pattern, "*.BMP");
    EXPECT_EQ(dlg.filters[2].description, "All pictures");
    // Each extension stands in lower and upper case, so a file system or dialog that tells them
    // apart still lists both. A mixed form such as Scan.Png is not in the pattern, though the name
    // check accepts it.
    EXPECT_EQ(dlg.filters[2].pattern,
              "*.bmp *.BMP *.pcx *.PCX *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG *.tif *.TIF *.tiff "
              "*.TIFF *.gif *.GIF *.webp *.WEBP");

    ASSERT_EQ(d.modelessShown.size(), 1u);
    const DialogSpec& notice = d.modelessShown[0];
    EXPECT_EQ(notice.box, 0);
    EXPECT_EQ(notice.title, "Scriptal");
    // The notice is centred across the screen and sits near the bottom: x is 633 / 2 = 316 in
    // whole numbers, and y is 20 + 748 - 100 = 668.
    EXPECT_EQ((Rect{notice.x, notice.y, notice.width, notice.height}),
              (Rect{(1024 - 391) / 2, 20 + 748 - 100, 391, 85}));
    const DialogControl* field = notice.control(100);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text, " Loading ...");
    EXPECT_EQ(field->flags & kCentred, kCentred);
    EXPECT_EQ((Rect{field->x, field->y, field->width, field->height}), (Rect{20, 20, 330, 20}));
    // The notice is down, with the normal cursor, before the image window opens.
    const auto at = [&](const std::string& entry) {
        return std::find(d.log.begin(), d.log.end(), entry) - d.log.begin();
    };
    // The log is compared by position, each entry at its first occurrence, so these three checks
    // together fix the order busy, notice closed, normal, image window.
    EXPECT_LT(at("cursor busy"), at("close box 0"));
    EXPECT_LT(at("close box 0"), at("cursor normal"));
    EXPECT_LT(at("cursor normal"), at("open 2 SCAN.BMP"));

    EXPECT_EQ(s.pictureDirectory, pagesDir());
    EXPECT_EQ(s.slot[2].manuscript.raster.width(), 120);
    // The image window and the slot must refer to one and the same record.
    EXPECT_EQ(d.pictures.at(2).record, s.slot[2].manuscript.raster.record);

    // The next Load opens in the picture's directory with the last choice pre-filled; the same
    // name from another directory counts as loaded already.
    std::filesystem::create_directories(dir / "other");
    const std::string twin = (dir / "other" / "SCAN.BMP").string();
    // The copy has the same name in another directory, which shows that the check for a picture
    // already loaded goes by the name and not by the path.
    std::filesystem::copy_file(scan, twin);
    s.french = true;
    load(twin);
    // The first load showed one dialog. This one shows two: the twin is refused, the dialog comes
    // back, and it is cancelled as no choice is left.
    ASSERT_EQ(d.fileDialogsShown.size(), 3u);
    EXPECT_EQ(d.fileDialogsShown[1].directory, pagesDir());
    EXPECT_EQ(d.fileDialogsShown[1].fileName, scan);
    EXPECT_EQ(d.fileDialogsShown[1].title, "Choix d'une image");
    EXPECT_EQ(d.fileDialogsShown[1].filters[0].description, "Fichiers .PCX");
    EXPECT_EQ(d.fileDialogsShown[1].filters[2].description, "Toutes les images");
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{"Fichier d\xE9j\xE0 charg\xE9."}));
    // The refusal ends by bringing forward the window that already holds the picture of that name.
    EXPECT_EQ(d.log.back(), "top 2");
    EXPECT_FALSE(s.slot[3].loaded());
}

TEST_F(ShellTest, LoadReadsPngJpegTiffAndWebpPictures) {
    start();
    // A white picture with a black bar clear of its edges, saved in each format by Qt.
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 20; y < 30; ++y)
        for (int x = 20; x < 80; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
    // The pictures stay loaded, so each one lands in the slot after the last. Their names differ
    // at least in the extension, which keeps them clear of the check for a name already loaded.
    int slot = kFirstSlot;
    for (const char* name : {"SCAN.PNG", "scan.jpg", "Scan.jpeg", "scan.tif", "SCAN.WEBP"}) {
        const std::string path = (dir / "pages" / name).string();
        ASSERT_TRUE(image.save(QString::fromStdString(path))) << name;
        load(path);
        EXPECT_TRUE(messageTexts().empty()) << name;
        ASSERT_TRUE(s.slot[slot].loaded()) << name;
        EXPECT_EQ(s.slot[slot].manuscript.name, name);
        // Prepared at the writing's own scale: the bar's middle is ink, the far corner paper.
        const Raster& raster = s.slot[slot].manuscript.raster;
        EXPECT_FALSE(s.slot[slot].manuscript.preparation.windows.empty()) << name;
        // The raster may have another size than the picture, so the points are given as fractions
        // of it. The bar covers x 20 to 79 and y 20 to 29, and 50/120 by 25/90 is its middle. The
        // point at 5/6 by 2/3 corresponds to x 100, y 60, well outside the bar.
        EXPECT_TRUE(raster.ink(raster.width() * 50 / 120, raster.height() * 25 / 90)) << name;
        EXPECT_FALSE(raster.ink(raster.width() * 5 / 6, raster.height() * 2 / 3)) << name;
        ++slot;
    }
}

// A two-colour picture that fits the matrix is taken as it is; a larger one is analysed in
// windows that the matrix holds, inside the raster.
TEST_F(ShellTest, LargePicturesAreAnalysedInWindowsTheMatrixHolds) {
    start();
    // The limits are 640 x 480. The first picture exceeds both, the second only the width, the
    // third only the height, and the last fits exactly and must be left as it is.
    for (const auto& [width, height] :
         {std::pair{1280, 960}, std::pair{2000, 100}, std::pair{300, 1200}, std::pair{640, 480}}) {
        SCOPED_TRACE(width);
        load(picture("BIG" + std::to_string(width) + ".BMP", width, height));
        // Slots fill in order and nothing is unloaded here, so the slot before the first free one
        // holds the picture just loaded. This needs a free slot to remain after the last load.
        const Manuscript& m = s.slot[findFreeSlot(s).value() - 1].manuscript;
        if (width <= 640 && height <= 480) {
            EXPECT_EQ(m.raster.width(), width);
            EXPECT_EQ(m.raster.height(), height);
            EXPECT_TRUE(m.preparation.windows.empty());
            continue;
        }
        // Without this check an empty list would skip the loop below and the test would pass
        // without having looked at a window.
        ASSERT_FALSE(m.preparation.windows.empty());
        for (const PixelBox& w : m.preparation.windows) {
            EXPECT_LE(w.width, 640);
            EXPECT_LE(w.height, 480);
            EXPECT_GE(w.x, 0);
            EXPECT_GE(w.y, 0);
            EXPECT_LE(w.x + w.width, m.raster.width());
            EXPECT_LE(w.y + w.height, m.raster.height());
        }
    }
}

// What counts is the text after the last dot of the file name itself. A dot in a directory, as in
// "/a.BMP/b" or "/a.png/", does not count, and neither does an extension without its dot. ".BMP"
// is accepted here although Load then opens nothing for it.
TEST(PictureExtension, AcceptsEveryReadableExtensionInAnyCase) {
    for (const char* ok : {"/a/SCAN.BMP", "scan.bmp", "x.Pcx", "y.pCX", ".BMP", "SCAN.JPG",
                           "photo.jpeg", "p.Png", "/a/b.TIFF", "c.tif", "d.GIF", "e.WebP"})
        EXPECT_TRUE(hasPictureExtension(ok)) << ok;
    for (const char* no :
         {"SCAN.TXT", "BMP", "scan.bmpx", "scanbmp", "", "/a.BMP/b", "x.jp", "y.svg", "/a.png/"})
        EXPECT_FALSE(hasPictureExtension(no)) << no;
}

using LoadingFilesGivenTest = ShellTest;

TEST_F(LoadingFilesGivenTest, EachFileGoesThroughTheChecksOfLoadAndTheNextGoesOn) {
    start();
    const std::string a = picture("A.BMP");
    const std::string b = picture("B.BMP", 120, 90);
    Event given(EventKind::FilesGiven, 1);
    // Good and bad files alternate: a picture, a wrong extension, a missing file, the first
    // picture again, and a second picture. B.BMP loads only if none of the three refusals ends the
    // run.
    given.files = {a, pagesDir() + "/NOTES.DOC", pagesDir() + "/GONE.BMP", a, b};
    handleEvent(s, d, given);
    EXPECT_EQ(s.slot[2].manuscript.name, "A.BMP");
    EXPECT_EQ(s.slot[3].manuscript.name, "B.BMP");
    EXPECT_FALSE(s.slot[4].loaded());
    EXPECT_TRUE(d.exists(2));
    // Window numbers do not follow slot numbers one for one: the picture in slot 3 is shown in
    // window 4.
    EXPECT_TRUE(d.exists(4));
    EXPECT_EQ(messageTexts().size(), 3u);  // wrong name, missing, already loaded
    // A refused file is reported and passed over. Load's habit of asking again does not apply to
    // files that were given.
    EXPECT_TRUE(d.fileDialogsShown.empty());
    EXPECT_EQ(s.pictureDirectory, pagesDir());
}

}  // namespace
}  // namespace scriptal::testing
