// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of a run: folders opened, paths looked at and shown as given.
#include "tests/support/batch_tool_runner.h"

namespace scriptal {
namespace {

// Without -r a folder gives just the pictures directly in it; with -r its subfolders are opened
// too. The extension is matched in either case of letters.
TEST_F(BatchTool, FoldersGiveTheirPicturesAndOtherFilesAreNotRead) {
    const std::string sample = slurp(SCRIPTAL_SAMPLE);
    fs::create_directories(dir / "scans" / "sub");
    spit(dir / "scans" / "b.bmp", sample);
    spit(dir / "scans" / "a.BMP", sample);
    spit(dir / "scans" / "notes.txt", "no picture");
    spit(dir / "scans" / "sub" / "c.bmp", sample);
    const ToolRun flat = run({"--json", dir / "scans"});
    EXPECT_EQ(flat.status, 0) << flat.err;
    const QList<QByteArray> lines = QByteArray::fromStdString(flat.out).split('\n');
    // Two results and the empty piece after the last line feed: the text file and the picture in
    // the subfolder add no line. They come sorted, a before b, though b was written first.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(QJsonDocument::fromJson(lines[0]).object()["file"].toString().toStdString(),
              (dir / "scans" / "a.BMP").string());
    EXPECT_EQ(QJsonDocument::fromJson(lines[1]).object()["file"].toString().toStdString(),
              (dir / "scans" / "b.bmp").string());

    const ToolRun deep = run({"-r", "-q", "--out-dir", dir / "out", dir / "scans"});
    EXPECT_EQ(deep.status, 0) << deep.err;
    // A picture from a subfolder carries the folder in its report's name, sub/c.bmp becoming
    // sub_c.TXT, which keeps it apart from a c.bmp higher up.
    EXPECT_EQ(filesIn(dir / "out"), (std::vector<std::string>{"a.TXT", "b.TXT", "sub_c.TXT"}));

    // Something that is no file is refused without being read: a FIFO would block.
    ::mkfifo((dir / "fifo.bmp").c_str(), 0600);
    // Reading /dev/zero would never come to an end, as opening the FIFO would wait for a writer.
    // The sample after them must still be analysed, while the status tells of the refusal.
    for (const std::string& odd : {(dir / "fifo.bmp").string(), std::string("/dev/zero")}) {
        const ToolRun r = run({odd, SCRIPTAL_SAMPLE});
        EXPECT_EQ(r.status, 3) << odd;
        EXPECT_EQ(withoutSummary(r.err), odd + ": This is not a regular file.\n");
        EXPECT_NE(r.out.find("ANALYSIS OF SAMPLE"), std::string::npos);
    }
}

TEST_F(BatchTool, MessagesNameThePathAsGiven) {
    // A page with no ink can be read but not analysed, so the message must come from the analysis
    // and not from the loader.
    spit(dir / "BLANK.BMP", testing::encodeBmp1(Raster::blank(64, 48)));
    const ToolRun r = run({(dir / "BLANK.BMP").string(), (dir / "MISSING.PCX").string()});
    EXPECT_EQ(withoutSummary(r.err),
              (dir / "BLANK.BMP").string() +
                  ": Graphological analysis of this picture not possible. Ink covers 0.0 % of the "
                  "writing's area; 5 to 20 % is expected. A darker scan, or a picture cropped to "
                  "the writing, may help.\n" +
                  (dir / "MISSING.PCX").string() + ": This file doesn't exist !\n");

    // The JSON's file is the path as text: UTF-8 as given, or a name of an older system read as
    // Windows-1252.
    struct Case {
        std::string name, text;
    } cases[] = {{"\xE5\x86\x99\xE5\xAD\x97.bmp", "\xE5\x86\x99\xE5\xAD\x97.bmp"},
                 {"caf\xE9.bmp", "caf\xC3\xA9.bmp"}};
    // The second name holds the single byte E9, which is not valid UTF-8, so it is read as
    // Windows-1252 and comes out as the two bytes C3 A9.
    for (const Case& c : cases) {
        fs::copy_file(SCRIPTAL_SAMPLE, dir / c.name);
        const ToolRun r = run({"--json", dir / c.name});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(r.out))
                      .object()["file"]
                      .toString()
                      .toStdString(),
                  dir.string() + "/" + c.text);
    }
}

TEST_F(BatchTool, ControlCharactersInPathsAreShownQuotedAsLsQuotesThem) {
    spit(dir / "x\ty.bmp", testing::encodeBmp1(Raster::blank(64, 48)));
    const std::string folder = dir.string() + "/";
    // Quoting starts when a control is present: the quotes close, the control is written as an
    // escape inside $'...', and they open again. Neighbouring controls share one escape, as DEL
    // and the two bytes of U+009B do. An apostrophe is escaped inside a quoted path but left alone
    // in one that needs no quoting.
    struct Case {
        std::string name, shown;
    } cases[] = {
        {"a\nb.bmp", "'" + folder + "a'$'\\n''b.bmp'"},
        {"\x1b[2J\r.bmp", "'" + folder + "'$'\\033''[2J'$'\\r''.bmp'"},
        {"it's\x7f\xc2\x9b.bmp", "'" + folder + "it'\\''s'$'\\177\\302\\233''.bmp'"},
        {"caf\xc3\xa9 'x'.bmp", folder + "caf\xc3\xa9 'x'.bmp"},  // no control: as given
    };
    for (const Case& c : cases) {
        // With -q the missing file still shows in the status.
        const ToolRun r = run({"-q", dir / c.name});
        EXPECT_EQ(r.status, 3) << c.shown;
        EXPECT_EQ(run({dir / c.name}).err, c.shown + ": This file doesn't exist !\n");
    }
    const ToolRun rejected = run({dir / "x\ty.bmp"});
    // This picture exists but is blank: status 1 for one that could not be analysed, against 3 for
    // those that could not be read.
    EXPECT_EQ(rejected.status, 1);
    EXPECT_EQ(rejected.err.substr(0, rejected.err.find(':')), "'" + folder + "x'$'\\t''y.bmp'");
    // A value of an option too.
    const ToolRun height = run({"--height", "\x1b]0;x\a", SCRIPTAL_SAMPLE});
    EXPECT_EQ(height.status, 2);
    // The option's value holds an escape sequence for terminals; its raw escape byte must not
    // reach the error output.
    EXPECT_EQ(height.err.find('\x1b'), std::string::npos) << height.err;
}

TEST_F(BatchTool, FoldersThatCannotBeReadAndNamesTooLongAreTold) {
    const fs::path scans = dir / "scans";
    for (const char* name : {"a.bmp", "locked/b.bmp", "open/c.bmp"}) {
        fs::create_directories((scans / name).parent_path());
        fs::copy_file(SCRIPTAL_SAMPLE, scans / name);
    }
    // Closed after its picture has been copied in, since nothing could be added afterwards.
    fs::permissions(scans / "locked", fs::perms::none);
    // Permissions do not hold root back, so the tool has to run as another user for the folder to
    // be unreadable.
    asUnprivileged = true;
    const ToolRun deep = run({"-r", "--json", scans});
    if (deep.status == kNoOtherUser) GTEST_SKIP() << "the tests run as root and cannot be nobody";
    const std::string locked = (scans / "locked").string();
    EXPECT_EQ(deep.status, 3);
    EXPECT_EQ(withoutSummary(deep.err), locked + ": This folder cannot be read.\n");
    const QList<QByteArray> lines = QByteArray::fromStdString(deep.out).split('\n');
    // Three results and the empty piece at the end: the locked folder has a line of its own, in
    // its sorted place between a.bmp and open/c.bmp, and the walk goes on after it.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(QJsonDocument::fromJson(lines[1]).object()["file"].toString().toStdString(), locked);
    EXPECT_EQ(QJsonDocument::fromJson(lines[2]).object()["outcome"].toString(), "report");
    const ToolRun given = run({"--lang", "fr", locked});
    EXPECT_EQ(given.status, 3);
    EXPECT_EQ(given.err, locked + ": Ce dossier ne peut pas \xC3\xAAtre lu.\n");
    // It writes no report, so it takes no report's name: a picture of its name keeps its own.
    fs::copy_file(SCRIPTAL_SAMPLE, scans / "locked.bmp");
    fs::create_directories(dir / "out");
    fs::permissions(dir / "out", fs::perms::all);  // for whoever runs the tool
    const ToolRun named = run({"-r", "-q", "--out-dir", dir / "out", scans});
    EXPECT_EQ(named.status, 3) << named.err;
    EXPECT_EQ(filesIn(dir / "out"),
              (std::vector<std::string>{"a.TXT", "locked.TXT", "open_c.TXT"}));
    // Opened again so that the folder's contents can be reached and removed.
    fs::permissions(scans / "locked", fs::perms::owner_all);

    // Root-proof: a name longer than any the file system holds, and a path longer than any.
    const std::string longName = (dir / (std::string(300, 'n') + ".bmp")).string();
    // Repeated slashes count as one separator, so each name in this path is short and the length
    // of the whole, over 4,200 characters, is what the system refuses. The other path has one name
    // of 304 characters.
    const std::string longPath =
        dir.string() + std::string(2100, '/') + "x/" + std::string(2100, '/') + "y.bmp";
    for (const std::string& path : {longName, longPath}) {
        const ToolRun r = run({path, SCRIPTAL_SAMPLE});
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(withoutSummary(r.err), path + ": This name is too long for the system.\n");
    }
}

}  // namespace
}  // namespace scriptal
