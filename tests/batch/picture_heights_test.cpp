// SPDX-License-Identifier: GPL-3.0-or-later
// The real heights a run knows: --height, the --heights table, the desktop's heights file.
#include "tests/support/batch_tool_runner.h"

namespace scriptal {
namespace {

// Three sources in turn: no file gives the default of 5 cm, the file's last record of a name gives
// 11.5, and --height gives 7 over that record.
TEST_F(BatchTool, ReadsTheHeightsFileButNeverWritesIt) {
    const fs::path heights = dir / "data" / "scriptal" / "SCRIPTAL.HAU";
    const ToolRun plain = run({"--json", SCRIPTAL_SAMPLE});
    // Looked at before the test creates anything there, so a file found here could only come from
    // the run.
    EXPECT_FALSE(fs::exists(heights));
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(plain.out))
                  .object()["realHeightCm"]
                  .toDouble(),
              5.0);
    fs::create_directories(heights.parent_path());
    // Two records of one name: the later, 11.5, must win over the 9 before it.
    const std::string record = "\"SAMPLE.BMP\",9\r\n\"SAMPLE.BMP\",11.5\r\n";
    spit(heights, record);
    const ToolRun r = run({"--json", SCRIPTAL_SAMPLE});
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(r.out))
                  .object()["realHeightCm"]
                  .toDouble(),
              11.5);
    const ToolRun given = run({"--json", "--height", "7", SCRIPTAL_SAMPLE});
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(given.out))
                  .object()["realHeightCm"]
                  .toDouble(),
              7.0);
    // Compared byte for byte after the runs: neither reading the records nor overriding them with
    // --height may touch the file.
    EXPECT_EQ(slurp(heights), record);
}

TEST_F(BatchTool, ARecordBeingAppendedIsReadWhole) {
    const fs::path heights = dir / "data" / "scriptal" / "SCRIPTAL.HAU";
    fs::create_directories(heights.parent_path());
    // The desktop appends under an exclusive lock; this record is half-written when the run
    // starts.
    spit(heights, "\"SAMPLE.BMP\",1");
    // O_APPEND puts the later bytes straight after the half record, so 1 and 2.5 join as 12.5.
    // O_CLOEXEC matters to the lock: flock belongs to the open file, which a forked child shares,
    // and a copy left open in the tool would keep the lock held after the test closes its own.
    const int appender = ::open(heights.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(appender, 0);
    ASSERT_EQ(::flock(appender, LOCK_EX), 0);
    bool waited = false;
    // The record is completed once the tool is seen waiting for the lock. The test for an ended
    // process stops the loop when the tool finishes without ever waiting, which would otherwise
    // spin for ever.
    whileRunning = [&](pid_t pid) {
        while (!(waited = waitsForLock(pid)) && !ended(pid)) sched_yield();
        // The rest of the record is written before the close, and the close is what releases the
        // lock: the tool can go on only when the record is whole.
        EXPECT_EQ(::write(appender, "2.5\r\n", 5), 5);
        ::close(appender);
    };
    const ToolRun r = run({"--json", SCRIPTAL_SAMPLE});
    // Without this check, a tool that ignores the lock could still pass by reading late enough to
    // find the whole record.
    EXPECT_TRUE(waited) << "the tool read the file without waiting for the lock";
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    EXPECT_EQ(o["realHeightCm"].toDouble(), 12.5);
    EXPECT_EQ(o["heightSource"].toString(), "heightsFile");
}

// The run goes on without the file and ends with status 0; two pictures that both want a height
// must still give a single warning.
TEST_F(BatchTool, AnUnreadableHeightsFileIsToldOnce) {
    const fs::path heights = dir / "data" / "scriptal" / "SCRIPTAL.HAU";
    fs::create_directories(heights);  // a folder where the file should be
    const ToolRun r = run({SCRIPTAL_SAMPLE, SCRIPTAL_SAMPLE});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(withoutSummary(r.err),
              "scriptal-report: " + heights.string() + ": The heights file could not be read.\n");
    // With one picture the whole of the error output is compared, so nothing may stand beside the
    // warning.
    const ToolRun fr = run({"--lang", "fr", SCRIPTAL_SAMPLE});
    EXPECT_EQ(fr.err, "scriptal-report: " + heights.string() +
                          ": Le fichier des hauteurs n'a pas pu \xC3\xAAtre lu.\n");
    // Every result changes: told even with -q.
    EXPECT_EQ(run({"-q", SCRIPTAL_SAMPLE, SCRIPTAL_SAMPLE}).err,
              "scriptal-report: " + heights.string() + ": The heights file could not be read.\n");
    // Not needed with --height, so not read.
    EXPECT_EQ(run({"--height", "5", SCRIPTAL_SAMPLE}).err, "");
}

// Two bounds are checked, 64 MiB for the heights file and 256 MiB for a list of pictures, the list
// both by its path and through standard input. The files are sparse, so their great size costs
// little disk.
TEST_F(BatchTool, HeightsFilesAndListsAreReadAsStreamsUpToABound) {
    const fs::path heights = dir / "data" / "scriptal" / "SCRIPTAL.HAU";
    fs::create_directories(heights.parent_path());
    // Reading a file whole would run out of this space.
    if (kAddressSpaceLimitsWork) limits = {{RLIMIT_AS, 400 * kMB}};
    // At the bound, read in pieces: the last record counts.
    writeSparse(heights, 64 * int64_t{kMB}, "\n\"SAMPLE.BMP\",9\r\n");
    // The record at the end starts with a line feed, which separates it from the filler before it.
    // Getting 9 shows that the file was read to its last bytes.
    const ToolRun at = run({"-j", "1", "--json", SCRIPTAL_SAMPLE});
    ASSERT_EQ(at.status, 0) << at.err;
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(at.out))
                  .object()["realHeightCm"]
                  .toDouble(),
              9.0);
    // Past it, nothing is read and nothing is analysed, even with -q.
    writeSparse(heights, int64_t{4} << 30);
    // The file is now 4 GiB, which is 2 to the power 32: a size cut to 32 bits would come out as 0
    // and pass for a small file.
    for (const char* lang : {"en", "fr"}) {
        const ToolRun past = run({"-j", "1", "-q", "--lang", lang, SCRIPTAL_SAMPLE});
        // Past the bound the run is refused with no output, unlike an unreadable heights file,
        // which leaves the run going with a warning. Falling back to 5 cm here would give results
        // that ignore the records.
        EXPECT_EQ(past.status, 3);
        EXPECT_EQ(past.out, "");
        EXPECT_EQ(past.err, "scriptal-report: " + heights.string() +
                                (lang == std::string("en")
                                     ? ": The heights file is larger than 64 MiB: it is not read.\n"
                                     : ": Le fichier des hauteurs d\xC3\xA9passe 64 Mio : il n'est "
                                       "pas lu.\n"));
    }
    EXPECT_EQ(run({"-j", "1", "--height", "5", SCRIPTAL_SAMPLE}).status, 0);  // not needed
    // Removed so that the list's runs below cannot be refused because of the heights file, which
    // is still past its bound.
    fs::remove(heights);

    const fs::path list = dir / "list";
    writeSparse(list, int64_t{4} << 30);
    for (const bool piped : {false, true}) {
        // For the piped case the list arrives on standard input and the option is "-", which is
        // also the name the message must give. The path is emptied for the other case.
        stdinPath = piped ? list.string() : "";
        const ToolRun r = run({"-j", "1", "--from", piped ? "-" : list.string()});
        EXPECT_EQ(r.status, 3) << piped;
        EXPECT_EQ(r.err, "scriptal-report: --from " + std::string(piped ? "-" : list.string()) +
                             ": the list is larger than 256 MiB: it is not read.\n");
    }
}

// Heights from 0.1 to 1,000 cm are accepted, both for the file's records and for what a picture
// falls back to: a record outside that range leaves its picture at the default.
TEST_F(BatchTool, RecordsOutOfRangeOrOfNamesWindows1252CannotSpellAreNone) {
    const fs::path heights = dir / "data" / "scriptal" / "SCRIPTAL.HAU";
    fs::create_directories(heights.parent_path());
    // A name Windows-1252 cannot spell would have been written "??.bmp", as every other one.
    spit(heights,
         "\"LOW.BMP\",7\r\n\"LOW.BMP\",0.05\r\n\"HIGH.BMP\",100000\r\n"
         "\"EDGE.BMP\",0.1\r\n\"??.bmp\",12\r\n");
    const std::vector<std::string> names = {"LOW.BMP",
                                            "HIGH.BMP",
                                            "EDGE.BMP",
                                            "\xE6\x97\xA5\xE6\x9C\xAC.bmp",
                                            "\xE4\xB8\xAD\xE6\x96\x87.bmp",
                                            "LOW.BMP"};
    std::vector<std::string> args = {"--json", "-j", "2"};
    for (const std::string& name : names) {
        // LOW.BMP is listed twice but can be copied once only: copy_file fails on a file that is
        // already there.
        if (!fs::exists(dir / name)) fs::copy_file(SCRIPTAL_SAMPLE, dir / name);
        args.push_back(dir / name);
    }
    const ToolRun r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    const QList<QByteArray> lines = QByteArray::fromStdString(r.out).split('\n');
    // Six results and the empty piece after the last line feed.
    ASSERT_EQ(lines.size(), 7);
    // LOW.BMP gets 5 and not 7: its last record, 0.05, still replaces the earlier one and is then
    // found out of range. EDGE.BMP shows that 0.1 itself is allowed.
    const double want[] = {5, 5, 0.1, 5, 5, 5};
    for (size_t i = 0; i < names.size(); ++i) {
        const QJsonObject o = QJsonDocument::fromJson(lines[static_cast<qsizetype>(i)]).object();
        EXPECT_EQ(o["realHeightCm"].toDouble(), want[i]) << names[i];
        // The source can be told from the height because no record used here is of 5 cm: 5 means
        // the default, and 0.1 the heights file.
        EXPECT_EQ(o["heightSource"].toString(), want[i] == 5 ? "default" : "heightsFile")
            << names[i];
    }
    // Each record out of range is named once.
    const std::string told = "scriptal-report: " + heights.string() + ": the height of ";
    // The text is cut where the closing line starts, leaving just the warnings. They must come in
    // this order although two jobs are running.
    EXPECT_EQ(r.err.substr(0, r.err.find("scriptal-report: 6 pictures")),
              told + "LOW.BMP, 0.05 cm, is not from 0.1 to 1,000 cm: it is not used.\n" + told +
                  "HIGH.BMP, 100000 cm, is not from 0.1 to 1,000 cm: it is not used.\n");
}

// The order of the sources: --height first, then the heights file's record, then the picture's own
// resolution, then 5 cm. A resolution of 72 or 96 dpi is passed over, as one that comes from a
// device and not from the paper.
TEST_F(BatchTool, TheHeightIsTheOptionsTheRecordsTheResolutionsOrFiveCm) {
    const std::string page = testing::encodeBmp1(testing::makePage(testing::PageLayout{}));
    // The 4.1 cm expected below rests on this: 480 rows at 300 dpi are 1.6 inches, or 4.064 cm,
    // shown as 4.1. Another page height would make the table wrong.
    ASSERT_EQ(testing::makePage(testing::PageLayout{}).height(), 480);
    // A BMP gives its resolution in pixels per metre: 11811 is 300 dpi, 2835 is 72 and 3780 is 96,
    // each multiplied by 0.0254. Zero states no resolution.
    spit(dir / "AT300.BMP", testing::withBmpResolution(page, 11811));
    spit(dir / "AT72.BMP", testing::withBmpResolution(page, 2835));
    spit(dir / "AT96.BMP", testing::withBmpResolution(page, 3780));
    spit(dir / "NONE.BMP", testing::withBmpResolution(page, 0));
    // The same 300 dpi as AT300.BMP, so that its 20 cm shows the record winning over a resolution
    // that could have been used.
    spit(dir / "RECORDED.BMP", testing::withBmpResolution(page, 11811));
    const fs::path heights = dir / "data" / "scriptal" / "SCRIPTAL.HAU";
    fs::create_directories(heights.parent_path());
    spit(heights, "\"RECORDED.BMP\",20\r\n");
    // The scanned photo must be measured from its 633 rows, 2.11 inches or 5.36 cm, shown as 5.4.
    // Taking the 480 rows left after the reduction would give 4.1.
    const struct {
        std::string picture;
        std::vector<std::string> options;
        double cm;
        const char* source;
    } cases[] = {
        {(dir / "AT300.BMP").string(), {}, 4.1, "resolution"},  // 480 rows at 300 dpi
        {(dir / "AT72.BMP").string(), {}, 5, "default"},        // a camera's
        {(dir / "AT96.BMP").string(), {}, 5, "default"},        // a screen's
        {(dir / "NONE.BMP").string(), {}, 5, "default"},
        {(dir / "AT300.BMP").string(), {"--height", "12"}, 12, "option"},
        {(dir / "RECORDED.BMP").string(), {}, 20, "heightsFile"},
        {(dir / "RECORDED.BMP").string(), {"--height", "12"}, 12, "option"},
        // 633 rows at 300 dpi, reduced to 480 for the analysis.
        {kData + "/photos/scan_tdp_AN_0001.jpg", {}, 5.4, "resolution"},
        {kData + "/pictures/png8.png", {}, 5, "default"},      // 72 dpi
        {kData + "/pages/tdp_AN_0056.pcx", {}, 5, "default"},  // its 480 dpi is its size
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--json"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(c.picture);
        const ToolRun r = run(args);
        const QJsonObject o = jsonOf(r.out);
        EXPECT_EQ(o["realHeightCm"].toDouble(), c.cm) << c.picture << r.out;
        EXPECT_EQ(o["heightSource"].toString(), c.source) << c.picture;
        // The source has the one key heightSource; the longer spelling must not appear beside it.
        EXPECT_FALSE(o.contains("realHeightSource"));
    }

    // The CSV says the same; the closing line counts the pictures at 5 cm, once.
    const ToolRun table = run({"--format", "csv", (dir / "AT300.BMP").string(),
                               (dir / "AT72.BMP").string(), (dir / "NONE.BMP").string()});
    EXPECT_NE(table.out.find("AT300.BMP,report,,4.1,resolution,"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("AT72.BMP,report,,5,default,"), std::string::npos);
    // AT72.BMP and NONE.BMP are the two counted; AT300.BMP has its height from its resolution.
    const size_t note = table.err.find(
        "2 pictures had no known real height: 5 cm assumed; give "
        "--height.\n");
    EXPECT_NE(note, std::string::npos) << table.err;
    // Forty characters in is past the note's own words "real height", so a second find means that
    // the note was repeated.
    EXPECT_EQ(table.err.find("real height", note + 40), std::string::npos) << table.err;
    const ToolRun fr =
        run({"--lang", "fr", (dir / "AT300.BMP").string(), (dir / "NONE.BMP").string()});
    // The space before the 1 keeps a count such as 11 from matching, and the sentence must be in
    // the singular.
    EXPECT_NE(fr.err.find(" 1 image n'avait pas de hauteur r\xC3\xA9"
                          "elle connue : 5 cm admis ; donnez --height.\n"),
              std::string::npos)
        << fr.err;
    // Nothing to say when every picture has its height.
    EXPECT_EQ(run({(dir / "AT300.BMP").string(), (dir / "RECORDED.BMP").string()})
                  .err.find("real height"),
              std::string::npos);
}

// --heights gives each picture its height by the path as given: two pages of one name in two
// folders are two pictures, which the desktop's heights file, by file name, cannot tell apart.
TEST_F(BatchTool, AHeightsTableGivesEachPathItsHeight) {
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    const std::string page = testing::encodeBmp1(testing::makePage(testing::PageLayout{}));
    // The folder c gets a page of the same name that the table will not list, to show what a
    // picture missing from the table falls back to.
    for (const char* folder : {"a", "b", "c"}) {
        fs::create_directories(dir / folder);
        spit(dir / folder / "page1.bmp", page);
    }
    const fs::path heights = dir / "data" / "scriptal" / "SCRIPTAL.HAU";
    fs::create_directories(heights.parent_path());
    // By its name this one record fits all three pages, which is why the run without options
    // expects 20 for each.
    spit(heights, "\"page1.bmp\",20\r\n");
    // The paths are kept as text because the table's rows must hold the same spelling as the
    // arguments.
    const std::string a = (dir / "a" / "page1.bmp").string(),
                      b = (dir / "b" / "page1.bmp").string(),
                      c = (dir / "c" / "page1.bmp").string();
    // Any column order, other columns, quoted fields, CR LF; the last row of a path counts.
    spit(dir / "heights.csv", "writer,height_cm,picture\r\nx,11,\"" + a + "\"\r\ny,\"12,5\"," + b +
                                  "\r\nz,30," + a + "\r\n");
    // The table's last row for a path wins, 30 over 11, and a decimal comma is read, "12,5" as
    // 12.5. --height outranks the table even for the paths it lists.
    const struct {
        std::vector<std::string> options;
        double a, b, c;
        const char* sourceA;
    } cases[] = {
        // c is not listed: the heights file's record of its name.
        {{"--heights", dir / "heights.csv"}, 30, 12.5, 20, "option"},
        {{"--heights", dir / "heights.csv", "--height", "7"}, 7, 7, 7, "option"},
        {{}, 20, 20, 20, "heightsFile"},
    };
    for (const auto& k : cases) {
        std::vector<std::string> args = {"--json", "-j", "2"};
        args.insert(args.end(), k.options.begin(), k.options.end());
        // The pictures go last and in this order, since the lines read back below are matched to
        // them by position, with two jobs running.
        args.insert(args.end(), {a, b, c});
        const ToolRun r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<QJsonObject> lines;
        std::istringstream out(r.out);
        for (std::string line; std::getline(out, line);) lines.push_back(jsonOf(line));
        // Ends the test if a line is missing, before the lines are indexed.
        ASSERT_EQ(lines.size(), 3u) << r.out;
        EXPECT_EQ(lines[0]["realHeightCm"].toDouble(), k.a);
        EXPECT_EQ(lines[1]["realHeightCm"].toDouble(), k.b);
        EXPECT_EQ(lines[2]["realHeightCm"].toDouble(), k.c);
        EXPECT_EQ(lines[0]["heightSource"].toString(), k.sourceA);
        // The height the options gave, none for the record's.
        const QJsonValue given = lines[0]["options"].toObject()["heightCm"];
        // The JSON keeps apart the height used and the height asked for: a height from the heights
        // file must leave the option null.
        if (k.options.empty()) {
            EXPECT_TRUE(given.isNull());
        } else {
            EXPECT_EQ(given.toDouble(), k.a);
        }
    }
    // The text report keeps its bytes: the height shows only in what it measures.
    const ToolRun listed = run({"--heights", dir / "heights.csv", b});
    const ToolRun typed = run({"--height", "12.5", b});
    EXPECT_EQ(listed.out, typed.out);
}

// A table with wrong contents gives status 2, one that cannot be read gives status 3. Either way
// the run stops, although the sample itself is in order.
TEST_F(BatchTool, BadHeightsTablesRefuseTheRunBeforeAnyWork) {
    // Rows are counted with the heading as row 1, so "tall" is in row 3. The heights 0 and 1001
    // fall outside the range on either side, and an empty picture name is refused like a bad
    // height.
    const struct {
        std::string table;  // "" for none at all
        int status;
        const char* told;
    } cases[] = {
        {"picture,height\r\nA.BMP,5\r\n", 2,
         "its first row must name the columns picture and "
         "height_cm."},
        {"picture,height_cm\nA.BMP,5\nB.BMP,tall\n", 2,
         "row 3 has no picture or no height from 0.1 to 1,000 cm."},
        {"picture,height_cm\nA.BMP,0\n", 2, "row 2 has no picture"},
        {"picture,height_cm\nA.BMP,1001\n", 2, "row 2 has no picture"},
        {"picture,height_cm\n,5\n", 2, "row 2 has no picture"},
        {"", 3, "the table could not be read."},
    };
    for (const auto& c : cases) {
        // The table of the case before is removed first, so that the empty case really finds no
        // file.
        fs::remove(dir / "heights.csv");
        if (!c.table.empty()) spit(dir / "heights.csv", c.table);
        const ToolRun r =
            run({"--heights", dir / "heights.csv", "--out-dir", dir / "out", SCRIPTAL_SAMPLE});
        EXPECT_EQ(r.status, c.status) << c.table;
        EXPECT_NE(r.err.find("--heights " + (dir / "heights.csv").string() + ": " + c.told),
                  std::string::npos)
            << r.err;
        // The output folder must not even be created: the table is checked before the run writes
        // anything.
        EXPECT_FALSE(fs::exists(dir / "out")) << c.table;
    }
    spit(dir / "heights.csv", "picture,height_cm\nA.BMP,x\n");
    const ToolRun fr = run({"--lang", "fr", "--heights", dir / "heights.csv", SCRIPTAL_SAMPLE});
    EXPECT_NE(fr.err.find("la ligne 2 n'a pas d'image ou pas de hauteur"), std::string::npos)
        << fr.err;
}

// A writer's pages take their heights as pictures do: the heights file's record of the page's
// name, the --heights table's row of its path. The writer's height is its page's with most
// lines.
TEST_F(BatchTool, AWritersPagesTakeTheirHeightsAsPicturesDo) {
    fs::copy_file(SCRIPTAL_SAMPLE, dir / "P1.BMP");
    const fs::path heights = dir / "data" / "scriptal" / "SCRIPTAL.HAU";
    fs::create_directories(heights.parent_path());
    spit(heights, "\"P1.BMP\",12\r\n");
    spit(dir / "h.csv", "picture,height_cm\n" + (dir / "P1.BMP").string() + ",20\n");
    // With --group-by the pages come from this file, which is why those cases pass no picture of
    // their own.
    spit(dir / "groups.csv", "picture,writer\n" + (dir / "P1.BMP").string() + ",W\n");
    // Each source has a height of its own, so the number alone shows which one was used.
    const struct {
        std::vector<std::string> args;
        double cm;
        const char* source;
    } cases[] = {
        {{"--writer", "W", dir / "P1.BMP"}, 12, "heightsFile"},
        {{"--group-by", dir / "groups.csv"}, 12, "heightsFile"},
        {{"--writer", "W", "--heights", dir / "h.csv", dir / "P1.BMP"}, 20, "option"},
        {{"--group-by", dir / "groups.csv", "--heights", dir / "h.csv"}, 20, "option"},
        {{"--writer", "W", "--height", "7", "--heights", dir / "h.csv", dir / "P1.BMP"},
         7,
         "option"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun r = run(args);
        // Ends the test on a failed run and shows its errors, before its output is read as JSON.
        ASSERT_EQ(r.status, 0) << r.err;
        const QJsonObject o = jsonOf(r.out);
        EXPECT_EQ(o["realHeightCm"].toDouble(), c.cm) << c.args[1];
        EXPECT_EQ(o["heightSource"].toString(), c.source) << c.args[1];
    }
}

}  // namespace
}  // namespace scriptal
