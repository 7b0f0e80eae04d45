// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/digitization.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "analysis/manuscript.h"
#include "platform/headless_desktop.h"
#include "shell/analysis_command.h"
#include "tests/support/silent_feedback.h"

namespace scriptal {
namespace {

using Cell = std::pair<int, int>;  // (column, line), 1-based

// Any number serves as long as every expectation uses this constant, but the log text "bits 4" in
// the cleaning test spells the value out and must change with it.
constexpr int kWindow = 4;

// The stop checks a scan makes: one before every pixel, but one for a whole byte of eight
// white pixels.
int64_t stopChecks(const Raster& r) {
    // Call this before the scan. Cleaning turns ink white in the raster, so a byte that cost eight
    // checks while it held a speck would afterwards be counted as one.
    int64_t checks = 0;
    for (int y = 0; y < r.height(); ++y) {
        for (int x = 0; x < r.width();) {
            // A byte counts as whole only if all its eight pixels lie inside the width. In a row
            // 20 pixels wide, x = 16 fails because 24 > 20, so the last four pixels cost one check
            // each and the row costs 1 + 1 + 4 = 6.
            const bool wholeByte = x % 8 == 0 && x + 8 <= r.width();
            // A set bit is white, so 0xFF is eight white pixels. The offset x / 8 from the row
            // start stays in the first plane.
            if (wholeByte && r.bits[static_cast<size_t>(y) * r.stride() + x / 8] == 0xFF) {
                ++checks;
                x += 8;
            } else {
                ++checks;
                ++x;
            }
        }
    }
    return checks;
}

Manuscript page(int width, int height, const std::vector<Cell>& ink) {
    Manuscript m;
    m.raster = Raster::blank(width, height);
    // Cells are 1-based like the matrix, while the raster is 0-based: cell (5, 7) becomes pixel
    // (4, 6).
    for (const auto& [c, r] : ink) m.raster.setInk(c - 1, r - 1, true);
    m.imageWindow = kWindow;
    return m;
}

// The page state of a scan, whether it cleans, and whether the user stopped it.
struct ScanState : AnalysisState {
    bool cleaning = false;
    bool stopped = false;
};

// The scan as the desktop runs it: its feedback over the manuscript's image window.
void digitize(ScanState& s, Manuscript& m, HeadlessDesktop& d, bool french) {
    DesktopFeedback feedback(d, m.imageWindow, french, s.cleaning);
    // The scan returns false when the user ends it, hence the negation. The cleaning flag goes to
    // the feedback as well, because the notice text depends on it.
    s.stopped = !digitizePicture(s, m.raster, s.cleaning, feedback);
}

std::vector<Cell> matrixCells(const AnalysisState& s) {
    std::vector<Cell> cells;
    for (int r = 0; r <= BitMatrix::kRows; ++r)
        for (int c = 0; c <= BitMatrix::kColumns; ++c)
            if (s.page(c, r)) cells.emplace_back(c, r);
    std::sort(cells.begin(), cells.end());
    return cells;
}

// Cases fill this by position: both columns first, then both rows. A page without ink is expected
// as {640, 0, 0, 0}, where the first column lies beyond the last.
struct Bounds {
    int firstInkColumn, lastInkColumn, firstInkRow, lastInkRow;
};

Bounds boundsOf(const AnalysisState& s) {
    return {s.firstInkColumn, s.lastInkColumn, s.firstInkRow, s.lastInkRow};
}

void expectBounds(const AnalysisState& s, Bounds b) {
    EXPECT_EQ(s.firstInkColumn, b.firstInkColumn);
    EXPECT_EQ(s.lastInkColumn, b.lastInkColumn);
    EXPECT_EQ(s.firstInkRow, b.firstInkRow);
    EXPECT_EQ(s.lastInkRow, b.lastInkRow);
}

// The density is the ink pixels kept divided by the area of the bounds. For the runs of one row,
// six pixels lie in columns 2..17 and rows 3..5, which gives 6 / (16 * 3) = 6 / 48.
struct PageCase {
    const char* name;
    int width, height;
    std::vector<Cell> ink;
    bool cleaning;
    Bounds bounds;
    double density;
    int runsMax;
    // Listed by column, then line, to match matrixCells.
    std::vector<Cell> kept;  // sorted
};

TEST(Digitization, BoundsDensityRunsAndMatrixOfSmallPages) {
    const std::vector<PageCase> cases = {
        {"all white", 30, 20, {}, false, {640, 0, 0, 0}, 0.0, 0, {}},
        {"single pixel kept", 30, 20, {{5, 7}}, false, {5, 5, 7, 7}, 1.0, 1, {{5, 7}}},
        {"single pixel removed", 30, 20, {{5, 7}}, true, {640, 0, 0, 0}, 0.0, 0, {}},
        {"diagonal pair kept",
         30,
         20,
         {{5, 7}, {6, 8}},
         true,
         {5, 6, 7, 8},
         0.5,
         1,
         {{5, 7}, {6, 8}}},
        {"corner pixel alone", 30, 20, {{1, 1}, {30, 20}}, true, {640, 0, 0, 0}, 0.0, 0, {}},
        {"corner pixels with a diagonal neighbour",
         30,
         20,
         {{1, 1}, {2, 2}, {29, 19}, {30, 20}},
         true,
         {1, 30, 1, 20},
         4.0 / 600,
         1,
         {{1, 1}, {2, 2}, {29, 19}, {30, 20}}},
        // Row 3: runs at 2..3, 5, 8 and, after a white byte, 17.
        {"runs of one row",
         30,
         20,
         {{2, 3}, {3, 3}, {5, 3}, {8, 3}, {17, 3}, {4, 5}},
         false,
         {2, 17, 3, 5},
         6.0 / 48,
         4,
         {{2, 3}, {3, 3}, {4, 5}, {5, 3}, {8, 3}, {17, 3}}},
        // Row 1 ends in ink and row 2 starts in ink: row 2's first run is not counted.
        {"run state carried into the next row",
         10,
         3,
         {{10, 1}, {1, 2}, {5, 2}},
         false,
         {1, 10, 1, 2},
         3.0 / 20,
         1,
         {{1, 2}, {5, 2}, {10, 1}}},
    };
    for (const PageCase& k : cases) {
        SCOPED_TRACE(k.name);
        ScanState s;
        s.cleaning = k.cleaning;
        Manuscript m = page(k.width, k.height, k.ink);
        HeadlessDesktop d;
        // Counted on the untouched raster, since the scan below may clean it.
        const int64_t checks = stopChecks(m.raster);
        digitize(s, m, d, false);
        expectBounds(s, k.bounds);
        EXPECT_DOUBLE_EQ(s.inkDensity, k.density);
        EXPECT_EQ(s.pageMostInkRunsPerRow, k.runsMax);
        EXPECT_EQ(matrixCells(s), k.kept);
        EXPECT_FALSE(s.stopped);
        EXPECT_EQ(d.mouseCalls, checks);
        // However many specks are removed, the picture is written back once; with none removed it
        // is not written at all. The case with two lone corner pixels loses both and still expects
        // 1.
        EXPECT_EQ(d.bitsWritten, k.kept.size() < k.ink.size() ? 1 : 0);
        EXPECT_TRUE(d.messages.empty());
    }
}

// The scan a word at a time against the plain scan pixel by pixel, on random pictures whose
// widths end at and beside the words' edges (63, 64, 65, 640, 641) and whose heights reach
// beyond the matrix, cleaning or not: the same bounds, density, runs, cells by rows and by
// columns, and cleaned picture.
TEST(Digitization, TheWordScanMatchesThePlainScan) {
    std::mt19937 random(3);
    const int widths[] = {1, 9, 63, 64, 65, 130, 640, 641, 700};
    const int heights[] = {1, 2, 70, 480, 481, 500};
    for (const int width : widths)
        for (const int height : heights)
            for (const bool cleaning : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << width << " x " << height << " cleaning " << cleaning);
                Raster picture = Raster::blank(width, height);
                // Sparse ink, with white rows and words between.
                for (int y = 0; y < height; ++y)
                    if (y % 7 != 3)
                        for (int x = 0; x < width; ++x)
                            if (random() % 9 == 0 && x % 128 < 100) picture.setInk(x, y, true);
                Raster plainPicture = picture;
                AnalysisState word, plain;
                NullFeedback none;
                testing::SilentFeedback each;  // the plain scan
                ASSERT_TRUE(digitizePicture(word, picture, cleaning, none));
                ASSERT_TRUE(digitizePicture(plain, plainPicture, cleaning, each));
                EXPECT_EQ(boundsOf(word).firstInkColumn, boundsOf(plain).firstInkColumn);
                EXPECT_EQ(boundsOf(word).lastInkColumn, boundsOf(plain).lastInkColumn);
                EXPECT_EQ(boundsOf(word).firstInkRow, boundsOf(plain).firstInkRow);
                EXPECT_EQ(boundsOf(word).lastInkRow, boundsOf(plain).lastInkRow);
                EXPECT_EQ(word.inkDensity, plain.inkDensity);
                EXPECT_EQ(word.pageMostInkRunsPerRow, plain.pageMostInkRunsPerRow);
                EXPECT_EQ(picture.bits, plainPicture.bits);
                ASSERT_EQ(matrixCells(word), matrixCells(plain));
                for (int c = 0; c <= BitMatrix::kColumns; ++c) {
                    ASSERT_EQ(word.page.inkInColumn(c, 0, BitMatrix::kRows),
                              plain.page.inkInColumn(c, 0, BitMatrix::kRows))
                        << c;
                    ASSERT_EQ(word.page.lowestInkRow(c, 0, BitMatrix::kRows),
                              plain.page.lowestInkRow(c, 0, BitMatrix::kRows))
                        << c;
                }
            }
}

TEST(Digitization, ReadsTheFirstPlaneAtTheRowStrideAndNoPaddingBits) {
    // 20 px wide: 3 bytes of pixels in a row of 4 bytes, and a second plane. The padding bits
    // and the second plane are all 0 (ink) and must never be read.
    Manuscript m;
    m.imageWindow = kWindow;
    m.raster.record.width = 20;
    m.raster.record.height = 4;
    // Each row takes 4 bytes per plane, thus 8 bytes for two planes, which is what the loop below
    // appends. The third byte, 0xF0, holds pixels 17 to 20 in its high half and padding in its low
    // half.
    m.raster.record.bytesPerRow = 4;
    m.raster.record.planes = 2;
    for (int r = 0; r < 4; ++r)
        m.raster.bits.insert(m.raster.bits.end(), {0xFF, 0xFF, 0xF0, 0x00, 0, 0, 0, 0});
    m.raster.setInk(19, 1, true);  // (20, 2): isolated inside the picture
    m.raster.setInk(16, 2, true);  // (17, 3) and (18, 3)
    m.raster.setInk(17, 2, true);

    for (const bool cleaning : {false, true}) {
        SCOPED_TRACE(cleaning ? "cleaning" : "no cleaning");
        ScanState s;
        s.cleaning = cleaning;
        // Cleaning changes the raster, so each pass scans its own copy.
        Manuscript copy = m;
        HeadlessDesktop d;
        const int64_t checks = stopChecks(copy.raster);
        digitize(s, copy, d, true);
        if (cleaning) {
            // The pixel at (20, 2) touches the right edge of the picture. If the zero padding bits
            // beside it were taken for ink, it would have neighbours and survive; its removal
            // shows that they are not.
            expectBounds(s, {17, 18, 3, 3});
            EXPECT_EQ(matrixCells(s), (std::vector<Cell>{{17, 3}, {18, 3}}));
            EXPECT_FALSE(copy.raster.ink(19, 1));
        } else {
            expectBounds(s, {17, 20, 2, 3});
            EXPECT_EQ(matrixCells(s), (std::vector<Cell>{{17, 3}, {18, 3}, {20, 2}}));
        }
        // Rows 2 and 3 hold one run each, so removing the speck does not change the maximum.
        EXPECT_EQ(s.pageMostInkRunsPerRow, 1);
        EXPECT_EQ(d.mouseCalls, checks);
        EXPECT_EQ(checks, 4 * (1 + 1 + 4));
    }
}

TEST(Digitization, InkBeyondTheMatrixCountsInBoundsDensityAndRunsOnly) {
    Manuscript m =
        page(800, 600, {{600, 10}, {700, 10}, {100, 100}, {10, 550}, {12, 550}, {14, 550}});
    ScanState s;
    HeadlessDesktop d;
    d.recordDrawing = true;
    digitize(s, m, d, false);

    expectBounds(s, {10, 700, 10, 550});
    // Rows 10..550 and columns 10..700 give 541 * 691 pixels. All six ink pixels count, including
    // the four that have no matrix cell.
    EXPECT_DOUBLE_EQ(s.inkDensity, 6.0 / (541 * 691));
    // The three runs are those of row 550, below the last matrix line.
    EXPECT_EQ(s.pageMostInkRunsPerRow, 3);
    EXPECT_EQ(matrixCells(s), (std::vector<Cell>{{100, 100}, {600, 10}}));

    // Only pixels that get a matrix cell are painted. The points are 0-based and come in scan
    // order, row by row, so this list is not sorted like the matrix cells.
    std::vector<Cell> painted;
    for (const auto& op : d.drawOps) {
        EXPECT_EQ(op.kind, HeadlessDesktop::DrawOp::Point);
        EXPECT_EQ(op.window, kWindow);
        EXPECT_EQ(op.colour, (Rgb{255, 0, 0}));
        painted.emplace_back(op.x1, op.y1);
    }
    EXPECT_EQ(painted, (std::vector<Cell>{{599, 9}, {99, 99}}));
}

TEST(Digitization, CleaningPaintsSpecksWhiteAndTheCleanedPictureStays) {
    Manuscript m = page(16, 8, {{3, 3}, {10, 5}, {11, 5}});
    ScanState s;
    s.cleaning = true;
    HeadlessDesktop d;
    d.recordDrawing = true;
    digitize(s, m, d, false);

    // An assertion that ends the test, because the lines below index the three operations.
    ASSERT_EQ(d.drawOps.size(), 3u);
    EXPECT_EQ(d.drawOps[0].colour, (Rgb{255, 255, 255}));
    EXPECT_EQ(std::make_pair(d.drawOps[0].x1, d.drawOps[0].y1), std::make_pair(2, 2));
    EXPECT_EQ(d.drawOps[1].colour, (Rgb{255, 0, 0}));
    EXPECT_EQ(std::make_pair(d.drawOps[1].x1, d.drawOps[1].y1), std::make_pair(9, 4));
    EXPECT_EQ(d.drawOps[2].colour, (Rgb{255, 0, 0}));
    EXPECT_EQ(d.bitsWritten, 1);
    // The write-back is the last call logged, after the painting of the scan.
    EXPECT_EQ(d.log.back(), "bits 4");
    EXPECT_FALSE(m.raster.ink(2, 2));
    EXPECT_TRUE(m.raster.ink(9, 4));

    // A later run without cleaning reads the cleaned picture and writes nothing back.
    ScanState again;
    // The desktop is the same one, so its count of writes carries on from the first run and must
    // still be 1 at the end.
    digitize(again, m, d, false);
    expectBounds(again, {10, 11, 5, 5});
    EXPECT_DOUBLE_EQ(again.inkDensity, 1.0);
    EXPECT_EQ(d.bitsWritten, 1);
}

// 16 x 4 px: a run and a speck at (16, 1) in row 1, four runs in row 2, rows 3 and 4 white.
Manuscript stopPage() {
    // The width of 16 makes each row exactly two bytes. Both bytes of rows 1 and 2 hold ink and
    // cost 16 checks a row; the white rows cost 2 each. The press positions in the tests below
    // rest on these counts, so moving ink here can shift them.
    return page(
        16, 4, {{2, 1}, {3, 1}, {16, 1}, {2, 2}, {5, 2}, {6, 2}, {8, 2}, {9, 2}, {12, 2}, {13, 2}});
}

TEST(Digitization, StopConfirmedEndsTheScanBeforeThePixel) {
    struct StopCase {
        const char* name;
        int64_t pressAt;  // call number of the stop check: 16 in each ink row, 2 in a white one
        Bounds bounds;
        double density;
        int runsMax;
    };
    // The first case has read two pixels of row 1, without the speck, and (2, 2), (5, 2) and (6,
    // 2): five pixels in columns 2..6 of two rows, 5 / 10. The second has both ink rows complete:
    // 2 + 7 = 9 pixels in columns 2..13, 9 / 24, and the four runs of row 2.
    const std::vector<StopCase> cases = {
        // At (8, 2), an ink pixel: not read; the unfinished row 2 gives no run count.
        {"inside an ink row", 16 + 8, {2, 6, 1, 2}, 5.0 / 10, 1},
        // At (1, 3), the first pixel of a white byte.
        {"at a white byte", 32 + 1, {2, 13, 1, 2}, 9.0 / 24, 4},
    };
    for (const StopCase& k : cases) {
        SCOPED_TRACE(k.name);
        Manuscript m = stopPage();
        ScanState s;
        s.cleaning = true;
        HeadlessDesktop d;
        d.mousePressAt = {k.pressAt};
        d.messageAnswers = {MessageAnswer::Yes};
        // Set beforehand so that the check below can tell that the scan took the notice down.
        d.noticeUp = true;
        digitize(s, m, d, false);

        EXPECT_TRUE(s.stopped);
        // The confirmed press is the last check made; nothing is polled after it.
        EXPECT_EQ(d.mouseCalls, k.pressAt);
        // Bounds and density are still worked out for the part that was read.
        expectBounds(s, k.bounds);
        EXPECT_DOUBLE_EQ(s.inkDensity, k.density);
        EXPECT_EQ(s.pageMostInkRunsPerRow, k.runsMax);
        ASSERT_EQ(d.messages.size(), 1u);
        EXPECT_EQ(d.messages[0].text, "Do you want to stop scanning ?");
        EXPECT_EQ(d.messages[0].kind, MessageKind::Confirmation);
        EXPECT_FALSE(d.noticeUp);
        EXPECT_TRUE(d.notices.empty());
        // The speck is gone from the raster in memory, but the picture is not written back.
        EXPECT_FALSE(m.raster.ink(15, 0));
        EXPECT_EQ(d.bitsWritten, 0);
    }
}

TEST(Digitization, StopRefusedResumesWithTheSameResultAndShowsTheNoticeAgain) {
    struct NoticeCase {
        bool french;
        bool cleaning;
        std::string question;
        std::string notice;
    };
    // The texts are compared byte for byte, with \xE9 as the single byte for an accented e. The
    // escape ends there only because the next letter, r or p, is no hexadecimal digit; before a
    // letter from a to f the literal would have to be split.
    const std::vector<NoticeCase> cases = {
        {true, true, "Souhaitez-vous interrompre la num\xE9risation ?",
         "Digitalisation et d\xE9pixelisation (abandon=clic)..."},
        {false, true, "Do you want to stop scanning ?", "Scanning and cleaning (cancel=click)..."},
        {true, false, "Souhaitez-vous interrompre la num\xE9risation ?",
         "Digitalisation en cours (abandon=clic)..."},
        {false, false, "Do you want to stop scanning ?", "Scanning (cancel=click)..."},
    };
    for (const NoticeCase& k : cases) {
        SCOPED_TRACE(k.notice);
        // The same page scanned without a press gives the reference for every result below.
        ScanState plain;
        plain.cleaning = k.cleaning;
        Manuscript m1 = stopPage();
        HeadlessDesktop d1;
        digitize(plain, m1, d1, k.french);

        ScanState s;
        s.cleaning = k.cleaning;
        Manuscript m2 = stopPage();
        HeadlessDesktop d;
        d.mousePressAt = {5, 16 + 8, 32 + 2};  // ink row, on an ink pixel, white byte
        d.messageAnswers = {MessageAnswer::No, MessageAnswer::No, MessageAnswer::No};
        digitize(s, m2, d, k.french);

        EXPECT_FALSE(s.stopped);
        // The total equals that of an undisturbed scan: after a refusal the scan goes on with the
        // pixel or byte at hand and does not check it a second time.
        EXPECT_EQ(d.mouseCalls, 16 + 16 + 2 + 2);
        const Bounds b = boundsOf(plain);
        expectBounds(s, b);
        // Exact equality is right here, as both scans must count the same pixels and divide the
        // same numbers.
        EXPECT_EQ(s.inkDensity, plain.inkDensity);
        EXPECT_EQ(s.pageMostInkRunsPerRow, plain.pageMostInkRunsPerRow);
        EXPECT_EQ(matrixCells(s), matrixCells(plain));
        EXPECT_EQ(d.bitsWritten, d1.bitsWritten);
        EXPECT_EQ(m2.raster.bits, m1.raster.bits);

        ASSERT_EQ(d.messages.size(), 3u);
        EXPECT_EQ(d.messages[1].text, k.question);
        EXPECT_EQ(d.messages[1].kind, MessageKind::Confirmation);
        // One notice for each refusal. The scan puts up none of its own at the start, or there
        // would be four.
        EXPECT_EQ(d.notices, (std::vector<std::string>(3, k.notice)));
        EXPECT_TRUE(d.noticeUp);
    }
}

}  // namespace
}  // namespace scriptal
