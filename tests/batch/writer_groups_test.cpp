// SPDX-License-Identifier: GPL-3.0-or-later
// Pages gathered into writers: --writer and --group-by.
#include "tests/support/batch_tool_runner.h"

namespace scriptal {
namespace {

// --writer counts every page into one report, which says how many pages and lines went in.
TEST_F(WritersTest, OneWritersPagesGiveOneReportInEveryForm) {
    // Kept as strings because the paths are later compared with the JSON and, in the next test,
    // joined into a table.
    const std::string a = kData + "/pages/tdp_AD78_0045.bmp", b = kData + "/pages/tdp_AN_0001.bmp";
    // The expected total is measured, not written down: each page is first run alone and its
    // lineCount added, so the merged report must hold the sum of the separate ones.
    int lines = 0;
    for (const std::string& page : {a, b}) {
        const ToolRun alone = run({"--json", page});
        lines += QJsonDocument::fromJson(QByteArray::fromStdString(alone.out))
                     .object()["lineCount"]
                     .toInt();
    }
    const ToolRun text = run({"--writer", "Cortier", a, b});
    EXPECT_EQ(text.status, 0) << text.err;
    // The opening line is compared whole, up to its newline, so the page counts and the summed
    // lines must all agree.
    EXPECT_EQ(text.out.substr(0, text.out.find('\n')),
              "Writer Cortier: 2 pages, 2 of them analysed, " + std::to_string(lines) + " lines.");
    EXPECT_NE(text.out.find("GRAPHOLOGICAL ANALYSIS OF Cortier"), std::string::npos);

    const ToolRun json = run({"--writer", "Cortier", "--json", a, b});
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
    EXPECT_EQ(o["file"].toString(), "Cortier");
    EXPECT_EQ(o["outcome"].toString(), "report");
    EXPECT_EQ(o["lineCount"].toInt(), lines);
    EXPECT_EQ(o["writer"]["pagesReported"].toInt(), 2);
    // Stops the test here if the page list has another length, since the next check reads its
    // second entry.
    ASSERT_EQ(o["writer"]["pages"].toArray().size(), 2);
    // Pages keep the order of the command line: b, given second, stands at index 1 under the path
    // it was given by.
    EXPECT_EQ(o["writer"]["pages"][1]["file"].toString().toStdString(), b);

    const ToolRun csv = run({"--writer", "Cortier", "--format", "csv", a, b});
    // Two newlines are the header row and one row for the writer; a row for each page would make
    // three.
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 2);
    // The 15 characters after the header's newline are exactly the length of "Cortier,report,".
    EXPECT_EQ(csv.out.substr(csv.out.find('\n') + 1, 15), "Cortier,report,");

    const fs::path out = dir / "out";
    EXPECT_EQ(run({"--writer", "Cortier", "--out-dir", out, a, b}).status, 0);
    // The file is named after the writer, not after either page.
    EXPECT_TRUE(fs::exists(out / "Cortier.TXT"));
}

// --group-by gives one report per writer, in the order writers first appear; a page missing
// fails the run but not its writer, and a writer without a page reported says so.
TEST_F(WritersTest, AGroupTableGivesOneReportPerWriter) {
    const std::string a = kData + "/pages/tdp_AD78_0045.bmp", b = kData + "/pages/tdp_AN_0001.bmp";
    // The columns stand as writer, picture, the reverse of the order in norow.csv below, so they
    // must be found by their names. B's two rows are parted by A's, and the quoted name holds a
    // comma that must not split it.
    spit(dir / "groups.csv", "writer,picture\r\nB," + b + "\r\nA," + a + "\r\nB," +
                                 (dir / "MISSING.BMP").string() + "\r\n\"C, the last\"," +
                                 (dir / "GONE.BMP").string() + "\r\n");
    const ToolRun r = run({"--json", "--group-by", dir / "groups.csv"});
    // Two writers get their reports, yet the two absent pictures still make the run end with 3.
    EXPECT_EQ(r.status, 3);
    std::istringstream lines(r.out);
    std::vector<QJsonObject> writers;
    // The output holds one JSON object on each line, so each line is parsed by itself.
    for (std::string line; std::getline(lines, line);)
        writers.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(line)).object());
    // The checks below index the vector up to 2, which would be undefined behaviour on a shorter
    // one.
    ASSERT_EQ(writers.size(), 3u);
    const QJsonObject first = writers[0];
    EXPECT_EQ(first["writer"]["pagesReported"].toInt(), 1);
    // MISSING.BMP is in the table's third data row but is B's second page, hence index 1: rows are
    // gathered by writer, not by their neighbours.
    EXPECT_EQ(first["writer"]["pages"][1]["outcome"].toString(), "unreadable");
    EXPECT_EQ(writers[0]["file"].toString(), "B");
    EXPECT_EQ(writers[0]["outcome"].toString(), "report");
    EXPECT_EQ(writers[1]["file"].toString(), "A");
    EXPECT_EQ(writers[2]["file"].toString(), "C, the last");
    EXPECT_EQ(writers[2]["outcome"].toString(), "unreadable");
    EXPECT_EQ(writers[2]["message"].toString(), "No page of this writer gave a report.");
    // Standard error names a failed page by its path; the message for a writer without a report
    // begins with the writer's name instead.
    EXPECT_NE(r.err.find((dir / "MISSING.BMP").string() + ": This file doesn't exist !"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("C, the last: No page of this writer gave a report.\n"), std::string::npos)
        << r.err;
}

// A malformed table or a wrong mix of options ends with 2, a table that cannot be read with 3. The
// header counts as row 1, so the first data row, "a.bmp," with its empty writer, is reported as
// row 2.
TEST_F(WritersTest, BadGroupTablesAndOptionsAreRefused) {
    spit(dir / "nocolumns.csv", "file,who\r\na.bmp,A\r\n");
    spit(dir / "norow.csv", "picture,writer\r\na.bmp,\r\n");
    const struct {
        std::vector<std::string> args;
        int status;
        std::string said;
    } cases[] = {
        {{"--group-by", (dir / "nocolumns.csv").string()},
         2,
         "its first row must name the columns picture and writer."},
        {{"--group-by", (dir / "norow.csv").string()}, 2, "row 2 has no picture or no writer."},
        {{"--group-by", (dir / "absent.csv").string()}, 3, "the table could not be read."},
        {{"--group-by", (dir / "norow.csv").string(), SCRIPTAL_SAMPLE}, 2, "give no picture"},
        {{"--writer", "A", "--group-by", (dir / "norow.csv").string()}, 2, "exclude each other"},
        {{"--writer", "", SCRIPTAL_SAMPLE}, 2, "--writer takes a name"},
    };
    // Each message is sought anywhere in standard error, so the words around it may change, while
    // standard output must stay empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
}  // namespace scriptal
