// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/digitization.h"

#include "analysis/processor_copies.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace scriptal {
namespace {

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
                paint(kErasedSpeckColour, x, r - 1);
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
            if (c <= BitMatrix::kColumns && r <= BitMatrix::kRows) {
                paint(kScannedInkColour, x, r - 1);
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

// The same scan a word of 64 pixels at a time, with a stop check before each row and nothing
// painted. A removed speck has no ink neighbour, so erasing it changes no other pixel's test,
// and for the runs it counts as white: the pixels before and after it in scan order are white.
class WordScan {
  public:
    WordScan(DigitizedPage& page, Raster& picture, bool cleaning, AnalysisFeedback& feedback)
        : page_(page),
          picture_(picture),
          feedback_(feedback),
          cleaning_(cleaning),
          width_(picture.width()),
          height_(picture.height()),
          words_((width_ + 63) / 64),
          above_(static_cast<size_t>(words_)),
          here_(static_cast<size_t>(words_)),
          below_(static_cast<size_t>(words_)) {}

    bool run() {
        if (width_ <= 0) {
            for (int r = 1; r <= height_; ++r)
                if (feedback_.stopRequested()) return false;
            return true;
        }
        if (height_ > 0) readRow(0, here_);
        for (int r = 1; r <= height_; ++r) {
            if (feedback_.stopRequested()) return false;
            if (r < height_)
                readRow(r, below_);
            else
                std::fill(below_.begin(), below_.end(), 0);
            scanRow(r);
            above_.swap(here_);
            here_.swap(below_);
        }
        return true;
    }

    int64_t inkPixels = 0;
    bool removed = false;

  private:
    // Row y (0-based) as ink bits, bit x of word x / 64 for pixel x. The whole words first,
    // in a loop the compiler takes several words at a time.
    SCRIPTAL_PER_PROCESSOR
    void readRow(int y, std::vector<uint64_t>& out) const {
        const size_t stride = static_cast<size_t>(picture_.stride());
        const uint8_t* bytes = picture_.bits.data() + static_cast<size_t>(y) * stride;
        const size_t used = static_cast<size_t>((width_ + 7) / 8);
        const size_t whole = used / 8;
        uint64_t* const to = out.data();
        for (size_t w = 0; w < whole; ++w) {
            // Eight bytes, byte k as bits 8k .. 8k + 7.
            uint64_t paper;
            std::memcpy(&paper, bytes + 8 * w, 8);
            to[w] = inkBits(paper);
        }
        if (whole < out.size()) {  // past the row's bytes, nothing read
            uint64_t paper = 0;
            std::memcpy(&paper, bytes + 8 * whole, used - 8 * whole);
            to[whole] = inkBits(paper);
        }
        // Bits past the width, and the bytes not read, are no ink.
        if ((width_ & 63) != 0) out.back() &= (uint64_t{1} << (width_ & 63)) - 1;
    }

    // The ink bits of eight bytes of a 1-bit row: pixel i of byte k (from its most significant
    // bit, 0 for ink) as bit 8k + i, each byte's bits reversed.
    static uint64_t inkBits(uint64_t paper) {
        uint64_t x = ~paper;
        x = ((x >> 1) & 0x5555555555555555) | ((x & 0x5555555555555555) << 1);
        x = ((x >> 2) & 0x3333333333333333) | ((x & 0x3333333333333333) << 2);
        return ((x >> 4) & 0x0F0F0F0F0F0F0F0F) | ((x & 0x0F0F0F0F0F0F0F0F) << 4);
    }

    // Bits x - 1 and x + 1 of a row, for every x: its pixels' left and right neighbours.
    static uint64_t sideways(const std::vector<uint64_t>& row, size_t w) {
        const uint64_t before = w > 0 ? row[w - 1] : 0;
        const uint64_t after = w + 1 < row.size() ? row[w + 1] : 0;
        return (row[w] << 1) | (before >> 63) | (row[w] >> 1) | (after << 63);
    }

    // One pass over the row's words: the specks erased, the ink counted and bounded, the runs
    // counted, and the cells set, cell c of the matrix being pixel c - 1.
    SCRIPTAL_PER_PROCESSOR
    void scanRow(int r) {
        int runs = 0;
        bool rowInk = false;
        // A run starts at each kept ink pixel whose pixel before in scan order is not one; the
        // first pixel's is the last of the row above.
        uint64_t runCarry = previousInk_ ? 1 : 0;
        uint64_t cellCarry = 0;  // the last pixel of the word before: this word's first cell
        // Matrix words beyond the matrix's rows and columns are dropped; its last word holds
        // column kColumns alone.
        const size_t matrixWords = r <= BitMatrix::kRows ? BitMatrix::kWords : 0;
        constexpr uint64_t kLastWordCells = (uint64_t{1} << (BitMatrix::kColumns & 63) << 1) - 1;
        const size_t words = here_.size();
        uint64_t ink = 0;
        for (size_t word = 0; word < words; ++word) {
            ink = here_[word];
            if ((ink | cellCarry) == 0) {  // most words: nothing to count, no cell to set
                runCarry = 0;
                continue;
            }
            if (cleaning_ && ink != 0) {
                const uint64_t neighbours = above_[word] | below_[word] | sideways(above_, word) |
                                            sideways(below_, word) | sideways(here_, word);
                const uint64_t specks = ink & ~neighbours;
                if (specks != 0) {
                    removed = true;
                    erase(r - 1, word, specks);
                    ink &= ~specks;
                }
            }
            runs += std::popcount(ink & ~((ink << 1) | runCarry));
            runCarry = ink >> 63;
            const uint64_t cells = (ink << 1) | cellCarry;
            cellCarry = ink >> 63;
            if (cells != 0 && word < matrixWords)
                page_.page.setWord(r, static_cast<int>(word),
                                   word + 1 == BitMatrix::kWords ? cells & kLastWordCells : cells);
            if (ink == 0) continue;
            rowInk = true;
            inkPixels += std::popcount(ink);
            const int first = static_cast<int>(word) * 64 + std::countr_zero(ink) + 1;
            const int last = static_cast<int>(word) * 64 + 63 - std::countl_zero(ink) + 1;
            if (first < page_.firstInkColumn) page_.firstInkColumn = first;
            if (last > page_.lastInkColumn) page_.lastInkColumn = last;
        }
        if (cellCarry != 0 && words < matrixWords)
            page_.page.setWord(
                r, static_cast<int>(words),
                words + 1 == BitMatrix::kWords ? cellCarry & kLastWordCells : cellCarry);
        // The last word read holds the row's last pixel (bits past the width are no ink).
        previousInk_ = (ink >> ((width_ - 1) & 63)) & 1;
        if (!rowInk) return;
        page_.lastInkRow = r;
        if (!firstRowFound_) {
            page_.firstInkRow = r;
            firstRowFound_ = true;
        }
        if (runs > page_.pageMostInkRunsPerRow) page_.pageMostInkRunsPerRow = runs;
    }

    // The specks (bits x of word w) of picture row y made paper.
    void erase(int y, size_t w, uint64_t specks) {
        uint8_t* bytes =
            picture_.bits.data() + static_cast<size_t>(y) * static_cast<size_t>(picture_.stride());
        for (; specks != 0; specks &= specks - 1) {
            const int x = static_cast<int>(w) * 64 + std::countr_zero(specks);
            bytes[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
        }
    }

    DigitizedPage& page_;
    Raster& picture_;
    AnalysisFeedback& feedback_;
    const bool cleaning_;
    const int width_;
    const int height_;
    const int words_;
    std::vector<uint64_t> above_, here_, below_;
    bool previousInk_ = false;
    bool firstRowFound_ = false;
};

template <class Scanner>
bool digitizeWith(DigitizedPage& page, Raster& picture, bool removeIsolatedPixels,
                  AnalysisFeedback& feedback) {
    Scanner scan(page, picture, removeIsolatedPixels, feedback);
    const bool complete = scan.run();
    feedback.selectColour(kRestingColour);

    if (complete && scan.removed) feedback.pageCleaned(picture);

    // Ink pixels per cell of the ink's bounding box; also after a stop.
    page.inkDensity = static_cast<double>(scan.inkPixels);
    const int rows = page.lastInkRow - page.firstInkRow + 1;
    const int columns = page.lastInkColumn - page.firstInkColumn + 1;
    if (rows != 0 && columns != 0) page.inkDensity = page.inkDensity / (rows * columns);
    return complete;
}

}  // namespace

bool digitizePicture(DigitizedPage& page, Raster& picture, bool removeIsolatedPixels,
                     AnalysisFeedback& feedback) {
    page.resetForDigitization();
    feedback.drawOnPicture();
    return feedback.followsEachPixel()
               ? digitizeWith<Scan>(page, picture, removeIsolatedPixels, feedback)
               : digitizeWith<WordScan>(page, picture, removeIsolatedPixels, feedback);
}

}  // namespace scriptal
