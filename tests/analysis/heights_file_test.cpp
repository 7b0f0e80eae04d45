// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/heights_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string_view>

#include "tests/support/heights_fixtures.h"
#include "tests/support/memory_files.h"

namespace scriptal {
namespace {

using testing::MemoryFiles;

using testing::kHeightsPath;
using testing::named;

// The text never carries an exponent or a sign on zero: 1e-7 is written out to seven decimals and
// 1e21 as a 1 with twenty-one zeros. parseHeight stops at an "e", so an exponent would not survive
// being read back.
TEST(FormatHeight, WritesPlainDecimalText) {
    struct Case {
        double height;
        const char* text;
    } cases[] = {
        {5, "5"},
        {5.5, "5.5"},
        {0.5, "0.5"},
        {12.5, "12.5"},
        {-3, "-3"},
        {-0.25, "-0.25"},
        {0.1, "0.1"},
        {29.7, "29.7"},
        {100, "100"},
        {1e-7, "0.0000001"},
        {0.0, "0"},
        {-0.0, "0"},
        {1e21, "1000000000000000000000"},
    };
    for (const Case& k : cases) EXPECT_EQ(formatHeight(k.height), k.text) << k.height;
}

// Leading spaces and one sign are accepted, and reading stops at the first character that cannot
// continue the number, so "7.25.3" gives 7.25 and "1,5" gives 1. Text without a number gives 0,
// which the result alone cannot tell from a written 0.
TEST(ParseHeight, ReadsTheLongestNumberAtTheStart) {
    struct Case {
        const char* text;
        double height;
    } cases[] = {
        {"  12.5cm", 12.5}, {"abc", 0},    {"-3", -3},       {"", 0},    {".5", 0.5}, {"5.", 5},
        {"+2", 2},          {"-.5", -0.5}, {".", 0},         {"-", 0},   {"1e5", 1},  {"1,5", 1},
        {"- 3", 0},         {"0012", 12},  {"7.25.3", 7.25}, {"   ", 0},
    };
    for (const Case& k : cases) EXPECT_EQ(parseHeight(k.text), k.height) << '"' << k.text << '"';
}

// The comparison is exact, so formatHeight has to write enough digits to identify the double; a
// fixed count of decimals would lose 1.0 / 3 or 1e-7.
TEST(ParseHeight, ReadsBackWhatFormatWrites) {
    for (double h : {5.0, 0.1, 29.7, 1e-7, 123.456, 1.0 / 3, 1e21, -2.5})
        EXPECT_EQ(parseHeight(formatHeight(h)), h) << formatHeight(h);
}

TEST(HeightsFile, AppendsWholeRecords) {
    MemoryFiles files;
    HeightsFile file(files, kHeightsPath);
    EXPECT_FALSE(file.lookup("LETTRE.BMP").has_value());  // no file yet

    EXPECT_TRUE(file.record("LETTRE.BMP", 12.5));
    EXPECT_TRUE(file.record("A,B.PCX", 5));
    // The quotes let a name hold a comma, and the line end closing each record lets the next one
    // be appended without reading the file.
    EXPECT_EQ(files.content[kHeightsPath], "\"LETTRE.BMP\",12.5\r\n\"A,B.PCX\",5\r\n");
    EXPECT_EQ(file.lookup("LETTRE.BMP"), 12.5);
    EXPECT_EQ(file.lookup("A,B.PCX"), 5);
}

TEST(HeightsFile, RefusesWhatARecordCannotHold) {
    MemoryFiles files;
    HeightsFile file(files, kHeightsPath);
    // A quote would end the name early, and a CR or LF would break the record over two lines.
    for (const char* name : {"A\"B.BMP", "A\rB.BMP", "A\nB.BMP"})
        EXPECT_FALSE(file.record(name, 5)) << name;
    EXPECT_FALSE(file.record("A.BMP", INFINITY));
    EXPECT_FALSE(file.record("A.BMP", NAN));
    // The refusal comes before any write, so a bad name or height does not even create the file.
    EXPECT_EQ(files.appends, 0);
    EXPECT_FALSE(files.exists(kHeightsPath));
}

TEST(HeightsFile, LastExactRecordWinsAndOtherLinesAreSkipped) {
    MemoryFiles files;
    files.content[kHeightsPath] =
        "\"LETTRE.BMP\",12.5\r\n"
        "garbage\r\n"
        "\"lettre.bmp\",7\r\n"
        "\"LETTRE.BMP\",abc\r\n"
        "\"OTHER.BMP\",3\n"  // a bare LF ends a line too
        "\"LETTRE.BMP\"12\r\n"
        "\r\n"
        "\"LETTRE.BMP\",20\r\n"
        "\"LETTRE.BMP\",21x\r\n"
        "\"LETTRE.BMP\r\n"
        "\"LAST.BMP\",4.5";  // no line end
    HeightsFile file(files, kHeightsPath);
    // The lines after 20 do not replace it: "21x" has text behind the number and the last one
    // never closes its quote. A record is stricter here than parseHeight, which reads 12.5 from
    // "12.5cm".
    EXPECT_EQ(file.lookup("LETTRE.BMP"), 20);
    // Names are matched by case, so this finds 7 and not the later 20.
    EXPECT_EQ(file.lookup("lettre.bmp"), 7);
    EXPECT_EQ(file.lookup("OTHER.BMP"), 3);
    EXPECT_EQ(file.lookup("LAST.BMP"), 4.5);
    // The whole name must match; a beginning of one is not enough.
    EXPECT_FALSE(file.lookup("LETTRE").has_value());
    EXPECT_FALSE(file.lookup("NONE.BMP").has_value());
}

TEST(HeightsFile, LookUpAndRecordAManuscript) {
    MemoryFiles files;
    files.content[kHeightsPath] = "\"LETTRE.BMP\",12.5\r\n";
    HeightsFile file(files, kHeightsPath);

    Manuscript found = named("LETTRE.BMP");
    lookUpRealHeight(found, &file);
    EXPECT_EQ(found.realHeightCm, 12.5);
    EXPECT_TRUE(found.heightsLookedUp);

    // Without a record the height already set stays, but the manuscript still counts as looked up.
    Manuscript missing = named("AUTRE.BMP", 3);
    lookUpRealHeight(missing, &file);
    EXPECT_EQ(missing.realHeightCm, 3);
    EXPECT_TRUE(missing.heightsLookedUp);

    Manuscript noFile = named("LETTRE.BMP");
    lookUpRealHeight(noFile, nullptr);
    EXPECT_EQ(noFile.realHeightCm, 0);
    EXPECT_TRUE(noFile.heightsLookedUp);

    missing.realHeightCm = 29.7;
    recordRealHeight(missing, &file);
    // A null file writes nothing, so the content below gains a single AUTRE.BMP record.
    recordRealHeight(missing, nullptr);
    EXPECT_EQ(files.content[kHeightsPath], "\"LETTRE.BMP\",12.5\r\n\"AUTRE.BMP\",29.7\r\n");
}

// Files that count the reads of the heights file, and can fail them.
struct CountingFiles : MemoryFiles {
    mutable int reads = 0;
    bool failReads = false;  // the file is there but cannot be read
    // Only reads that arrive here are counted or failed. The content entry is left alone, so a
    // failed read differs from a missing file.
    std::optional<std::string> readAll(const std::string& path) const override {
        ++reads;
        if (failReads) return std::nullopt;
        return MemoryFiles::readAll(path);
    }
};

TEST(HeightsFile, KeptRecordsAreReadOnce) {
    CountingFiles files;
    files.content[kHeightsPath] = "\"A.BMP\",1\r\n\"B.BMP\",2\r\n\"A.BMP\",3\r\n";
    HeightsFile file(files, kHeightsPath);
    // C.BMP and D.BMP have no record, and that answer is kept too, so looking them up needs no
    // further read.
    EXPECT_EQ(file.keepRecords({"A.BMP", "B.BMP", "C.BMP", "D.BMP"}), HeightsReading::Read);
    files.content[kHeightsPath] = "\"A.BMP\",9\r\n";  // not seen any more
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(file.lookup("A.BMP"), 3);
        EXPECT_EQ(file.lookup("B.BMP"), 2);
        EXPECT_FALSE(file.lookup("C.BMP"));
        EXPECT_FALSE(file.lookup("D.BMP"));
        EXPECT_FALSE(file.lookup("OTHER.BMP"));  // not kept
    }
    // The one read is that of keepRecords; the 500 lookups add none.
    EXPECT_EQ(files.reads, 1);
    // A record written meanwhile is found.
    EXPECT_TRUE(file.record("C.BMP", 4));
    // Recording updates the kept answer for C.BMP, which was "no record" until now, again without
    // a read.
    EXPECT_EQ(file.lookup("C.BMP"), 4);
    EXPECT_EQ(files.reads, 1);
}

// Files that give the heights file a few bytes at a time, as a large file is read.
struct PieceByPieceFiles : MemoryFiles {
    // Must stay above 0, or the loop below would not advance.
    size_t pieceBytes = 1;
    PiecesRead readPieces(const std::string& path, int64_t maxBytes,
                          const std::function<void(std::string_view)>& piece) const override {
        return MemoryFiles::readPieces(path, maxBytes, [&](std::string_view bytes) {
            for (size_t at = 0; at < bytes.size(); at += pieceBytes)
                piece(bytes.substr(at, pieceBytes));
        });
    }
};

TEST(HeightsFile, RecordsAreFoundWhereverThePiecesEnd) {
    PieceByPieceFiles files;
    files.content[kHeightsPath] = "\"A.BMP\",1\r\nno record\n\"B.BMP\",2\r\n\"A.BMP\",3.25";
    // One byte at a time parts even the CR from its LF and the digits of 3.25; 64 is more than the
    // 44 bytes of content, so it adds no cut.
    for (const size_t bytes : {1, 2, 3, 7, 64}) {
        SCOPED_TRACE(bytes);
        files.pieceBytes = bytes;
        // A new object for each size, so that records kept in the previous round cannot answer.
        HeightsFile file(files, kHeightsPath);
        EXPECT_EQ(file.lookup("A.BMP"), 3.25);
        EXPECT_EQ(file.lookup("B.BMP"), 2);
        // The lookups above search the file without kept records; those below use the kept ones,
        // and both must agree.
        EXPECT_EQ(file.keepRecords({"A.BMP", "B.BMP", "C.BMP"}), HeightsReading::Read);
        EXPECT_EQ(file.lookup("A.BMP"), 3.25);
        EXPECT_EQ(file.lookup("B.BMP"), 2);
        EXPECT_FALSE(file.lookup("C.BMP"));
    }
}

TEST(HeightsFile, AnUnreadableFileIsToldFromAMissingOne) {
    CountingFiles files;
    HeightsFile file(files, kHeightsPath);
    // Starts as Read so that the Missing expected below can only come from lookup.
    HeightsReading reading = HeightsReading::Read;
    EXPECT_FALSE(file.lookup("A.BMP", &reading));
    EXPECT_EQ(reading, HeightsReading::Missing);
    Manuscript m = named("A.BMP", 3);
    // A missing file is no failure; false is returned for an unreadable one, as further down.
    EXPECT_TRUE(lookUpRealHeight(m, &file));

    files.content[kHeightsPath] = "\"A.BMP\",1\r\n";
    files.failReads = true;
    EXPECT_FALSE(file.lookup("A.BMP", &reading));
    EXPECT_EQ(reading, HeightsReading::Unreadable);
    EXPECT_FALSE(lookUpRealHeight(m, &file));
    EXPECT_EQ(m.realHeightCm, 3);
    EXPECT_TRUE(m.heightsLookedUp);
    EXPECT_EQ(file.keepRecords({"A.BMP"}), HeightsReading::Unreadable);
    // A failed keepRecords must not leave A.BMP looking like a name without a record.
    EXPECT_FALSE(file.lookup("A.BMP", &reading));
    EXPECT_EQ(reading, HeightsReading::Unreadable);
}

TEST(HeightsFile, RecordingTellsWhetherTheRecordWasWritten) {
    MemoryFiles files;
    HeightsFile file(files, kHeightsPath);
    const Manuscript m = named("A.BMP", 5);
    EXPECT_TRUE(recordRealHeight(m, &file));
    EXPECT_TRUE(recordRealHeight(m, nullptr));  // no heights file: nothing to write
    EXPECT_FALSE(recordRealHeight(named("A\"B.BMP", 5), &file));
    files.failWrites = true;
    EXPECT_FALSE(recordRealHeight(m, &file));
    // The refused name and the failed write left no partial record behind the first one.
    EXPECT_EQ(files.content[kHeightsPath], "\"A.BMP\",5\r\n");
}

}  // namespace
}  // namespace scriptal
