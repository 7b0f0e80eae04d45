// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's account of a refused picture, and the real height it proposes from the
// picture file's resolution.
#include "tests/shell/output_fixture.h"

namespace scriptal::testing {
namespace {

using RefusalAndHeightTest = OutputTest;

// A blank 100 x 80 page has no ink, so the coverage in the detail reads 0.0 %, with a comma in
// French. The expected texts go through toCp1252 because the desktop receives its messages in that
// code page, where the accented letters are single bytes.
TEST_F(RefusalAndHeightTest, ARefusedPictureSaysWhyUnderItsMessage) {
    struct Case {
        bool french;
        const char* message;
        const char* detail;
    } cases[] = {
        {false, "Graphological analysis of this picture not possible.",
         "Ink covers 0.0 % of the writing's area; 5 to 20 % is expected. A darker scan, or a "
         "picture cropped to the writing, may help."},
        {true, "Analyse graphologique de ce document impossible.",
         "L'encre couvre 0,0 % de la surface de l'écriture ; de 5 à 20 % sont attendus. Une "
         "numérisation plus foncée, ou une image recadrée sur l'écriture, peut aider."},
    };
    for (const Case& c : cases) {
        s.french = c.french;
        // The recorded messages pile up over the cases, so they are emptied first for the count of
        // one to hold.
        d.messages.clear();
        load(writeFile(c.french ? "VIDE.BMP" : "BLANK.BMP", encodeBmp1(Raster::blank(100, 80))));
        output(1);
        ASSERT_EQ(d.messages.size(), 1u) << c.message;
        EXPECT_EQ(d.messages[0].text, toCp1252(c.message));
        EXPECT_EQ(d.messages[0].detail, toCp1252(c.detail));
        EXPECT_EQ(d.messages[0].kind, MessageKind::Notice);
    }
}

TEST_F(RefusalAndHeightTest, ARunWithoutATextLineSaysSo) {
    Raster ruled = makePage(PageLayout{});
    // A bar three rows high and 560 pixels wide (x from 40 to 599) is added to an otherwise
    // ordinary page. The run is then refused with a different detail from that of an empty page,
    // under the same message.
    for (int y = 420; y < 423; ++y)
        for (int x = 40; x < 600; ++x) ruled.setInk(x, y, true);
    load(writeFile("RULED.BMP", encodeBmp1(ruled)));
    output(1);
    ASSERT_EQ(d.messages.size(), 1u);
    EXPECT_EQ(d.messages[0].text, "Graphological analysis of this picture not possible.");
    EXPECT_EQ(d.messages[0].detail, "No text line was found.");
}

TEST_F(RefusalAndHeightTest, TheDialogProposesTheHeightTheResolutionGives) {
    const std::string page = encodeBmp1(makePage(PageLayout{}));  // 480 rows
    struct Case {
        const char* name;
        // Pixels per metre, as a BMP header stores its resolution: 11811 x 0.0254 is 300 dpi. The
        // 480 rows then measure 48000 / 11811 = 4.06 cm, proposed as 4.1; at 23622 they give 2.03,
        // proposed as 2 without a decimal.
        int32_t ppm;
        const char* proposed;
    } cases[] = {
        {"AT300.BMP", 11811, "4.1"},  // 480 / 300 x 2.54 cm, to the mm
        {"AT600.BMP", 23622, "2"},    // 2.03 cm
        {"AT72.BMP", 2835, "5"},      // a camera's: says nothing
        {"AT96.BMP", 3780, "5"},      // a screen's
        {"NONE.BMP", 0, "5"},
    };
    for (const Case& c : cases) {
        const std::string path = writeFile(c.name, withBmpResolution(page, c.ppm));
        load(path);
        d.dialogsShown.clear();
        output(1);
        ASSERT_EQ(optionsDialogs().size(), 1u) << c.name;
        EXPECT_EQ(optionsDialogs()[0]->control(kHeightEdit)->text, c.proposed) << c.name;
        // The desktop and the batch tool analyse at the same height.
        int slot = 0;
        // The pictures of earlier cases stay loaded, so the slot is looked up by the picture's
        // name and not assumed.
        for (int k = kFirstSlot; k <= kLastSlot; ++k)
            if (s.slot[k].loaded() && s.slot[k].manuscript.name == c.name) slot = k;
        ASSERT_TRUE(d.exists(reportWindowOf(slot))) << c.name;
        EXPECT_EQ(d.windowTable[reportWindowOf(slot)].lines, batchLines(path, false, {})) << c.name;
    }
    // Confirmed, the proposed height went to the heights file like any other.
    EXPECT_NE(readBytes(cmd.heightsPath).find("\"AT300.BMP\",4.1\r\n"), std::string::npos);
}

TEST_F(RefusalAndHeightTest, ARecordInTheHeightsFileWinsOverTheResolution) {
    // An ofstream does not create folders, so without this the record would silently not be
    // written.
    std::filesystem::create_directories(std::filesystem::path(cmd.heightsPath).parent_path());
    // The temporary stream closes at the end of the statement, so the record is on disk before the
    // picture is loaded.
    std::ofstream(cmd.heightsPath, std::ios::binary) << "\"AT300.BMP\",21\r\n";
    load(writeFile("AT300.BMP", withBmpResolution(encodeBmp1(makePage(PageLayout{})), 11811)));
    output(1);
    ASSERT_EQ(optionsDialogs().size(), 1u);
    // The resolution alone would have proposed 4.1, so 21 can only come from the record.
    EXPECT_EQ(optionsDialogs()[0]->control(kHeightEdit)->text, "21");
}

}  // namespace
}  // namespace scriptal::testing
