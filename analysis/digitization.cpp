#include "analysis/digitization.h"

#include <cstddef>
#include <cstdint>

namespace scriptal {
namespace {

constexpr int kBlack = 0;
constexpr int kRed = 9;
constexpr int kWhite = 15;

// One scan of a raster. Columns c and rows r count from 1; picture pixel (c - 1, r - 1).
class Scan {
  public:
    Scan(DigitizedPage& page, Raster& picture, bool cleaning, AnalysisFeedback& feedback)
        : page_(page),
          feedback_(feedback),
          cleaning_(cleaning),
          width_(picture.width()),
          height_(picture.height()),
          stride_(static_cast<size_t>(picture.stride())),
          bits_(picture.bits.data()) {}

    // Scans every row; false when the user stopped it.
    bool run() {
        for (int r = 1; r <= height_; ++r)
            if (!scanRow(r)) return false;
        return true;
    }

    int64_t inkPixels = 0;
    bool removed = false;

  private:
    uint8_t* row(int r) const { return bits_ + static_cast<size_t>(r - 1) * stride_; }

    bool inkAt(int c, int r) const {
        const int x = c - 1;
        return (row(r)[x >> 3] & (0x80 >> (x & 7))) == 0;
    }

    // No ink among the eight neighbours that lie inside the picture.
    bool isolated(int c, int r) const {
        for (int rr = r - 1; rr <= r + 1; ++rr) {
            if (rr < 1 || rr > height_) continue;
            for (int cc = c - 1; cc <= c + 1; ++cc) {
                if (cc < 1 || cc > width_ || (cc == c && rr == r)) continue;
                if (inkAt(cc, rr)) return false;
            }
        }
        return true;
    }

    void paint(int colour, int x, int y) {
        if (colour_ != colour) {
            feedback_.selectColour(colour);
            colour_ = colour;
        }
        feedback_.point(x, y);
    }

    // The stop check made before every pixel.
    bool stopRequested() { return feedback_.stopRequested(); }

    bool scanRow(int r) {
        uint8_t* bytes = row(r);
        bool rowInk = false;
        int runs = 0;
        int c = 1;
        while (c <= width_) {
            const int x = c - 1;
            // A byte of eight white pixels: one stop check at its first pixel, then all white
            // (a stop answered No resumes at that pixel, where the scan is).
            if ((x & 7) == 0 && c + 7 <= width_ && bytes[x >> 3] == 0xFF) {
                if (stopRequested()) return false;
                previousInk_ = false;
                c += 8;
                continue;
            }
            if (stopRequested()) return false;
            const uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
            if (bytes[x >> 3] & mask) {
                previousInk_ = false;
                ++c;
                continue;
            }
            if (cleaning_ && isolated(c, r)) {
                // A speck: erased from the picture; the previous-pixel state stays as it was.
                removed = true;
                paint(kWhite, x, r - 1);
                bytes[x >> 3] |= mask;
                ++c;
                continue;
            }
            ++inkPixels;
            rowInk = true;
            page_.lastInkRow = r;
            if (c > page_.lastInkColumn) page_.lastInkColumn = c;
            if (!firstRowFound_) {
                page_.firstInkRow = r;
                firstRowFound_ = true;
            }
            // The first kept ink pixel of a row is its leftmost one.
            if (c < page_.firstInkColumn) page_.firstInkColumn = c;
            if (!previousInk_) ++runs;
            previousInk_ = true;
            if (c <= BitMatrix::kColumns && r <= BitMatrix::kLines) {
                paint(kRed, x, r - 1);
                page_.page.set(c, r);
            }
            ++c;
        }
        if (rowInk && runs > page_.pageMostInkRunsPerRow) page_.pageMostInkRunsPerRow = runs;
        return true;
    }

    DigitizedPage& page_;
    AnalysisFeedback& feedback_;
    const bool cleaning_;
    const int width_;
    const int height_;
    const size_t stride_;
    uint8_t* const bits_;
    int colour_ = -1;
    bool previousInk_ = false;  // carried from the last pixel of one row into the next
    bool firstRowFound_ = false;
};

}  // namespace

bool digitizePicture(DigitizedPage& page, Raster& picture, bool removeIsolatedPixels,
                     AnalysisFeedback& feedback) {
    page.resetForDigitization();
    feedback.drawOnPicture();

    Scan scan(page, picture, removeIsolatedPixels, feedback);
    const bool complete = scan.run();
    feedback.selectColour(kBlack);

    if (complete && scan.removed) feedback.pageCleaned(picture);

    // Ink pixels per cell of the ink's bounding box; also after a stop.
    page.inkDensity = static_cast<double>(scan.inkPixels);
    const int lines = page.lastInkRow - page.firstInkRow + 1;
    const int columns = page.lastInkColumn - page.firstInkColumn + 1;
    if (lines != 0 && columns != 0) page.inkDensity = page.inkDensity / (lines * columns);
    return complete;
}

}  // namespace scriptal
