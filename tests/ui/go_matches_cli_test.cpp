// GO writes what glyphoria-cli writes with the desktop program's settings spelled out and the
// desktop's 800 x 600 scale limit, also where that limit cuts the art and with the view menu's
// colour match and dither items; with a board target, the board's text as glyphoria-cli --board
// writes it (and Save Ascii's HTML page as --html writes it), and with the larger art, the
// command line's own scale limit.
#include <QAction>
#include <QTemporaryDir>
#include <QTest>

#include "res/ui/menu_table.h"
#include "tests/support/run_program.h"
#include "tests/ui/ui_test_support.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"

namespace glyphoria {

namespace {

// Puts one picture through the desktop form and through glyphoria-cli, run as a separate program,
// and requires the same bytes from both. A data row is typed into the boxes and set in the menus,
// GO writes "ascii.ans" and "ascii.bmp" to the working folder, and the command line writes its
// files to a temporary folder. The art size is compared as well, so a row proves that the scale
// limit cut the art, or left it alone, as intended. The settings under test are passed as explicit
// options, and the picture is made once and shared by all rows.
constexpr int kPictureWidth = 600;
// The art sizes in both data tables are worked out from 600 x 400, so another picture size needs
// new expected values.
constexpr int kPictureHeight = 400;

// Every hue from left to right, darker and less saturated towards the bottom: colours between
// the palette's everywhere, so the match and the dither both change the art.
QColor Rainbow(int row, int column) {
    // Hue runs from 0 in column 0 to 359 in column 599, the largest hue fromHsv takes. Multiplying
    // before dividing keeps the integer steps fine. Down the rows saturation falls from 255 to 75
    // and value from 255 to 100.
    return QColor::fromHsv(column * 359 / (kPictureWidth - 1),
                           255 - row * 180 / (kPictureHeight - 1),
                           255 - row * 155 / (kPictureHeight - 1));
}

// Gives the form the --colors option takes: {0, 15} becomes "0,15".
QString ColorList(const QList<int>& colors) {
    QStringList numbers;
    for (int k : colors) numbers << QString::number(k);
    return numbers.join(',');
}

}  // namespace

class GoMatchesCliTest : public QObject {
    Q_OBJECT

    std::string m_picture;

  private slots:
    // Runs once before the tests; the rows read the picture and do not change it, so one file
    // serves them all.
    void initTestCase() {
        UseTemporaryProfile();
        m_picture = MakeBmp("rainbow.bmp", kPictureWidth, kPictureHeight, Rainbow);
    }

    void goWritesTheCommandLinesFiles_data() {
        // Rates and offsets stay text, so the very characters typed into the boxes also go to the
        // command line and no number formatting comes between them.
        QTest::addColumn<QString>("xRate");
        QTest::addColumn<QString>("yRate");
        QTest::addColumn<QString>("dx");
        QTest::addColumn<QString>("dy");
        QTest::addColumn<QList<int>>("colors");
        QTest::addColumn<bool>("perceptual");
        QTest::addColumn<bool>("dither");
        // A character covers 7 x 14 pixels and partial ones are dropped: 800 / 7 gives 114 columns
        // and 600 / 14 gives 42 rows.
        QTest::addColumn<QString>("artSize");  // 114 columns or 42 rows: cut at the limit

        const QList<int> defaults{0, 15};
        const QList<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        // 1200 x 600 scaled pixels: the width is cut.
        QTest::newRow("width cut") << "2"
                                   << "1.5"
                                   << "0"
                                   << "0" << defaults << false << false << "114×42";
        // (600 + 7) x 2 by (400 + 20) x 1.5: both are cut.
        QTest::newRow("both cut, offsets") << "2"
                                           << "1.5"
                                           << "7"
                                           << "20" << defaults << false << false << "114×42";
        // (600 - 30) x 2 by (400 - 9) x 1.5 = 586 rows of pixels: only the width is cut.
        QTest::newRow("negative offsets") << "2"
                                          << "1.5"
                                          << "-30"
                                          << "-9" << all << false << false << "114×41";
        // The same geometry as "both cut, offsets", with all colours and the other match, so a
        // failure here alone points to the colour match.
        QTest::newRow("perceptual match") << "2"
                                          << "1.5"
                                          << "7"
                                          << "20" << all << true << false << "114×42";
        // Two colours are enough to see the dither at work, without the perceptual match.
        QTest::newRow("dither") << "2"
                                << "1.5"
                                << "7"
                                << "20" << defaults << false << true << "114×42";
        QTest::newRow("perceptual match and dither") << "2"
                                                     << "1.5"
                                                     << "7"
                                                     << "20" << all << true << true << "114×42";
        // (600 - 5) x 1.25 = 743 pixels give 106 columns, and (400 + 3) x 0.75 = 302 give 21 rows;
        // both stay under the limit.
        QTest::newRow("within the limit") << "1.25"
                                          << "0.75"
                                          << "-5"
                                          << "3" << all << true << true << "106×21";
    }
    void goWritesTheCommandLinesFiles() {
        QFETCH(QString, xRate);
        QFETCH(QString, yRate);
        QFETCH(QString, dx);
        QFETCH(QString, dy);
        QFETCH(QList<int>, colors);
        QFETCH(bool, perceptual);
        QFETCH(bool, dither);
        QFETCH(QString, artSize);

        // Declared before the program, so messages during start-up are recorded too.
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_picture));
        TypeInto(ctl::kXRate, xRate);
        TypeInto(ctl::kYRate, yRate);
        TypeInto(ctl::kDx, dx);
        TypeInto(ctl::kDy, dy);
        // Ticks the boxes in the list, which is also the one ColorList turns into --colors below.
        SetColors(colors);
        // This triggers the item rather than setting a state, so the row counts on the match and
        // the dither being off in a newly started program.
        if (perceptual) started.Frame()->Action(cmd::kViewPerceptualMatch)->trigger();
        if (dither) started.Frame()->Action(cmd::kViewDither)->trigger();
        QVERIFY(ClickGo());
        // GO must run without a single message; a refused value would leave files that do not
        // belong to this row.
        QCOMPARE(recorder.Texts(), QStringList());
        QCOMPARE(started.Frame()->ArtSizeText(), artSize);

        // The folder and the command line's files are deleted when this object goes out of scope,
        // so they are compared before the function ends.
        QTemporaryDir folder;
        const std::string ans = folder.filePath("cli.ans").toStdString();
        const std::string bmp = folder.filePath("cli.bmp").toStdString();
        // The program path comes first and each option and value is a string of its own. Preset 2
        // is the character set the form starts with, which this test leaves as it is.
        std::vector<std::string> arguments{GLYPHORIA_CLI_PATH,
                                           "--quiet",
                                           "--colors",
                                           ColorList(colors).toStdString(),
                                           "--preset",
                                           "2",
                                           "--match",
                                           perceptual ? "perceptual" : "classic",
                                           "--area-colour",
                                           "0",
                                           "--x-rate",
                                           xRate.toStdString(),
                                           "--y-rate",
                                           yRate.toStdString(),
                                           "--dx",
                                           dx.toStdString(),
                                           "--dy",
                                           dy.toStdString(),
                                           "--scale-limit",
                                           "800x600",
                                           "--ans",
                                           ans,
                                           "--bmp",
                                           bmp};
        // Without the menu item the option is left out, so those rows also rely on the command
        // line not dithering unless told to.
        if (dither) arguments.insert(arguments.end(), {"--dither", "diffuse"});
        arguments.push_back(m_picture);
        const ProgramResult cli = RunProgram(arguments);
        // Checked before the files, so a failed run reports its own error text and not a mere
        // difference in bytes.
        QVERIFY2(cli.exitCode == 0, cli.err.c_str());

        const QByteArray desktopAns = FileBytes(WorkingFile("ascii.ans"));
        // Two empty results would count as equal, so the desktop's has to hold something first.
        QVERIFY(!desktopAns.isEmpty());
        QCOMPARE(desktopAns, FileBytes(ans));
        QCOMPARE(FileBytes(WorkingFile("ascii.bmp")), FileBytes(bmp));
    }

    // The target menu and the larger art: GO's "ascii.ans" and "ascii.bmp" are the command
    // line's for the same board, or for its own scale limit.
    void goWritesTheBoardsText_data() {
        QTest::addColumn<int>("target");  // index in the target menu: 0 none, then the boards
        QTest::addColumn<QString>("board");
        QTest::addColumn<bool>("largerArt");
        QTest::addColumn<QString>("artSize");
        // Taken from the board table, so a board added there is tested without a change here; its
        // name serves as row title and as the value of --board.
        for (std::size_t k = 0; k < BoardTargets().size(); ++k) {
            const char* name = BoardTargets()[k].name;
            // Item 0 of the menu means no target, so board k is item k + 1. 600 x 0.8 = 480 pixels
            // give 68 columns, and 400 x 0.8 = 320 give 22 rows.
            QTest::newRow(name) << int(k) + 1 << QString(name) << false << "68×22";
        }
        QTest::newRow("larger art") << 0 << QString() << true << "170×42";
        // Menu item 2 is the second board, so this row counts on "ptt" standing at index 1 of the
        // table.
        QTest::newRow("larger art for ptt") << 2 << QString("ptt") << true << "170×42";
    }
    void goWritesTheBoardsText() {
        QFETCH(int, target);
        QFETCH(QString, board);
        QFETCH(bool, largerArt);
        QFETCH(QString, artSize);

        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_picture));
        // At 0.8 the picture stays within 800 x 600; 2 by 1.5 makes it 1200 x 600, wider than the
        // desktop's usual limit.
        const QString rate = largerArt ? "2" : "0.8";
        TypeInto(ctl::kXRate, rate);
        TypeInto(ctl::kYRate, largerArt ? "1.5" : "0.8");
        SetColors({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
        // The target items have consecutive ids. Item 0 is triggered as well, so rows without a
        // board choose "none" explicitly.
        started.Frame()->Action(cmd::kFirstBoardTarget + target)->trigger();
        if (largerArt) started.Frame()->Action(cmd::kViewLargerArt)->trigger();
        QVERIFY(ClickGo());
        QCOMPARE(recorder.Texts(), QStringList());
        QCOMPARE(started.Frame()->ArtSizeText(), artSize);

        QTemporaryDir folder;
        const std::string ans = folder.filePath("cli.ans").toStdString();
        const std::string bmp = folder.filePath("cli.bmp").toStdString();
        std::vector<std::string> arguments{GLYPHORIA_CLI_PATH,
                                           "--quiet",
                                           "--colors",
                                           "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15",
                                           "--preset",
                                           "2",
                                           "--match",
                                           "classic",
                                           "--area-colour",
                                           "0",
                                           "--x-rate",
                                           rate.toStdString(),
                                           "--y-rate",
                                           largerArt ? "1.5" : "0.8",
                                           "--ans",
                                           ans,
                                           "--bmp",
                                           bmp};
        const std::string html = folder.filePath("cli.html").toStdString();
        // The page is requested in every row, although it is compared only when there is a board.
        arguments.insert(arguments.end(), {"--html", html});
        // With the larger art the option is left out, so that the command line applies its own
        // limit.
        if (!largerArt) arguments.insert(arguments.end(), {"--scale-limit", "800x600"});
        if (!board.isEmpty()) arguments.insert(arguments.end(), {"--board", board.toStdString()});
        arguments.push_back(m_picture);
        const ProgramResult cli = RunProgram(arguments);
        QVERIFY2(cli.exitCode == 0, cli.err.c_str());
        const QByteArray desktopAns = FileBytes(WorkingFile("ascii.ans"));
        QVERIFY(!desktopAns.isEmpty());
        QCOMPARE(desktopAns, FileBytes(ans));
        QCOMPARE(FileBytes(WorkingFile("ascii.bmp")), FileBytes(bmp));
        // With a target, Save Ascii's HTML page is the command line's.
        if (board.isEmpty()) return;
        const QString saved = folder.filePath("saved.html");
        // The answer has to be in place before the click that opens the dialog. It is replaced
        // right after it, ahead of the comparisons, so a failing row does not pass this path on to
        // the next.
        AnswerFileDialogs(saved);
        Click(ctl::kSaveAscii);
        AnswerFileDialogs(QString());
        // Makes sure there is a page to compare, since two empty files would match.
        QVERIFY(FileBytes(html).contains("<html"));
        QCOMPARE(FileBytes(saved.toStdString()), FileBytes(html));
    }
};

}  // namespace glyphoria

// Provides main() with the application object the widgets need, then runs the slots. A single row
// can be run by function name and row title, such as goWritesTheBoardsText:ptt.
QTEST_MAIN(glyphoria::GoMatchesCliTest)
#include "go_matches_cli_test.moc"
