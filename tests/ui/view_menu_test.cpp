// The view menu's form commands (columns, all and default colours, remembered settings), where
// the file dialogs start and what their lists show, the form's tooltips, and ANSI where no
// program opens ".ans" files.
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>

#include "library/art_size.h"
#include "library/conversion_settings.h"
#include "res/ui/menu_table.h"
#include "res/ui/ui_texts.h"
#include "tests/ui/ui_test_support.h"
#include "ui/columns_dialog.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"
#include "ui/platform/file_list_texts.h"
#include "ui/platform/number_parsing.h"
#include "ui/platform/working_files.h"

namespace glyphoria {

namespace {

// Both products wrap at 256, so column 30 gives red 270 % 256 = 14 and row 40 gives green 280 %
// 256 = 24. Neighbouring pixels differ, which gives the conversion many colours to match.
QColor Stripes(int row, int column) {
    return QColor(column * 9 % 256, row * 7 % 256, 160);
}

// trigger() runs the command before it returns, and a checkable command flips with each call. A
// disabled action ignores it.
void Trigger(int id) {
    g_app->MainFrame()->Action(id)->trigger();
}

// The entries come out in ascending order, so the expected lists must be written that way too.
QList<int> TickedColors() {
    QList<int> ticked;
    for (int k = 0; k < 16; ++k)
        if (IsChecked(ctl::kFirstColor + k)) ticked << k;
    return ticked;
}

// Answers the next columns dialog with these values (rows 0: not given), or cancels it.
void AnswerColumnsDialog(int columns, int rows, bool accept = true) {
    // Must be queued before the command that opens the dialog, because that command does not
    // return while the dialog is open. The zero timer fires inside the dialog's own event loop,
    // after this function has returned, hence the capture by value.
    QTimer::singleShot(0, [=] {
        auto* dialog = dynamic_cast<CColumnsDialog*>(QApplication::activeModalWidget());
        // On failure this returns from the lambda alone; the test function goes on and has the
        // failure recorded.
        QVERIFY(dialog != nullptr);
        dialog->ColumnsBox()->setValue(columns);
        dialog->RowsBox()->setValue(rows);
        accept ? dialog->accept() : dialog->reject();
    });
}

void WriteScript(const QString& path, const QByteArray& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    // Closed before the script can be run, because Linux refuses to execute a file that is still
    // open for writing.
    file.close();
    chmod(path.toLocal8Bit().constData(), 0755);
}

}  // namespace

// Each test starts its own program, but all of them share one profile folder. A test that switches
// on the remembering of settings therefore has to switch it off again, or the tests after it would
// start with its values instead of the defaults.
class ViewMenuTest : public QObject {
    Q_OBJECT

    std::string m_picture;

  private slots:
    void initTestCase() {
        UseTemporaryProfile();
        // The expected art sizes further down depend on these 84 x 56 pixels.
        m_picture = MakeBmp("menu.bmp", 84, 56, Stripes);
    }
    // Runs after each test function and each data row. The file dialog hook is global, so an
    // answer left in place would reach the next test; the empty path makes dialogs cancel.
    void cleanup() { AnswerFileDialogs(QString()); }

    void allAndDefaultColours() {
        // Declared before the application and so destroyed after it, which keeps the hook in place
        // from start-up to shutdown.
        MessageRecorder recorder;
        StartedApp started;
        Trigger(cmd::kViewAllColors);
        QCOMPARE(TickedColors(),
                 QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
        Trigger(cmd::kViewDefaultColors);
        QCOMPARE(TickedColors(), QList<int>({0, 15}));
        // GO takes what the boxes show.
        QVERIFY(OpenFile(started, m_picture));
        Trigger(cmd::kViewAllColors);
        QVERIFY(ClickGo());
        // Entry 5 is not among the default colours, so a 1 here shows that GO read the boxes as
        // the menu command had just set them.
        QCOMPARE(g_view->m_colorEnabled[5], 1);
        QVERIFY(recorder.messages.empty());
    }

    // The rates the columns dialog sets are those of the command line's --width and --size, and
    // GO then makes art of that many columns.
    void columnsSetBothRates_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("artSize");
        // The sizes follow from 84 x 56 pixels and cells twice as high as wide: 40 columns give 56
        // * 40 / 84 / 2 = 13.3, so 13 rows. 31 columns become 30, which give exactly 10.
        QTest::newRow("columns only") << 40 << 0 << "40×13";
        QTest::newRow("odd columns round down") << 31 << 0 << "30×10";
        // The row limit wins over the 60 columns: 16 columns give 5.3 rows, cut to 5, while the
        // next even number, 18, would give 6.
        QTest::newRow("rows hold it lower") << 60 << 5 << "16×5";
    }
    void columnsSetBothRates() {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(QString, artSize);
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_picture));
        AnswerColumnsDialog(columns, rows);
        // Returns once the queued answer has closed the dialog, so the rate boxes can be read
        // straight away.
        Trigger(cmd::kViewColumns);
        // One rate for both directions, shown whole in the narrow rate boxes.
        QCOMPARE(TextOf(ctl::kXRate), TextOf(ctl::kYRate));
        for (int id : {ctl::kXRate, ctl::kYRate}) {
            const auto* box = qobject_cast<QLineEdit*>(Control(id));
            // Asks for the text to be narrower than the box with more than two pixels to spare, so
            // a rate with many decimals would fail here instead of being cut off on screen.
            QVERIFY(box->fontMetrics().horizontalAdvance(box->text()) <
                    box->contentsRect().width() - 2);
        }
        QVERIFY(ClickGo());
        // The size is read after GO, so it is that of the art actually made, not a forecast from
        // the rates.
        QCOMPARE(started.Frame()->ArtSizeText(), artSize);
        QVERIFY(recorder.messages.empty());
    }

    void columnsDialogCancelledOrWithoutPictureChangesNothing() {
        MessageRecorder recorder;
        StartedApp started;
        // No answer is queued here because the command must stop at the message; a dialog opening
        // without a picture would stay open and hold up the test.
        Trigger(cmd::kViewColumns);
        QCOMPARE(recorder.Texts(), QStringList({"请先打开一张图片。"}));
        QVERIFY(OpenFile(started, m_picture));
        // The 40 is entered before the dialog is rejected, so rates of 1 afterwards show that the
        // entered value was dropped.
        AnswerColumnsDialog(40, 0, false);
        Trigger(cmd::kViewColumns);
        QCOMPARE(TextOf(ctl::kXRate), QString("1"));
        QCOMPARE(TextOf(ctl::kYRate), QString("1"));
    }

    // Off at start: nothing is kept. Once chosen, the form's values and the colour match come
    // back at the next start, and the choice itself does; unchosen, the next start has the
    // defaults again.
    void rememberedSettingsComeBack() {
        {
            // Each block is one run of the program. ExitInstance ends the run before the next
            // block starts one, and the profile folder is all that links them.
            MessageRecorder recorder;
            StartedApp started;
            QAction* remember = started.Frame()->Action(cmd::kViewRememberSettings);
            QVERIFY(!remember->isChecked());
            // Typed with the choice off, so the next run must show 1 again.
            TypeInto(ctl::kXRate, "0.5");
            started.app.ExitInstance();
        }
        {
            MessageRecorder recorder;
            StartedApp started;
            QCOMPARE(TextOf(ctl::kXRate), QString("1"));
            Trigger(cmd::kViewRememberSettings);
            // Every value differs from its default, and the two rates differ from each other, so a
            // value lost or put into the wrong box would show.
            TypeInto(ctl::kXRate, "0.5");
            TypeInto(ctl::kYRate, "0.25");
            TypeInto(ctl::kDx, "-3");
            TypeInto(ctl::kDy, "4");
            SetColors({0, 4, 9, 15});
            Click(ctl::kPresetMoreBlocks);
            Trigger(cmd::kViewPerceptualMatch);
            started.app.ExitInstance();
        }
        // Kept outside the blocks because the last run compares its own character set with this
        // one.
        QString moreBlocks;
        {
            MessageRecorder recorder;
            StartedApp started;
            QVERIFY(started.Frame()->Action(cmd::kViewRememberSettings)->isChecked());
            QCOMPARE(TextOf(ctl::kXRate), QString("0.5"));
            QCOMPARE(TextOf(ctl::kYRate), QString("0.25"));
            QCOMPARE(TextOf(ctl::kDx), QString("-3"));
            QCOMPARE(TextOf(ctl::kDy), QString("4"));
            QCOMPARE(TickedColors(), QList<int>({0, 4, 9, 15}));
            QVERIFY(started.Frame()->Action(cmd::kViewPerceptualMatch)->isChecked());
            QCOMPARE(g_view->FormSettings().colorMatch, ColorMatch::Perceptual);
            moreBlocks = TextOf(ctl::kCharset);
            // Pressing the preset again must change nothing, which shows that the restored text is
            // the complete preset without spelling it out here.
            Click(ctl::kPresetMoreBlocks);
            QCOMPARE(TextOf(ctl::kCharset), moreBlocks);
            Trigger(cmd::kViewRememberSettings);  // unchosen
            started.app.ExitInstance();
        }
        {
            MessageRecorder recorder;
            StartedApp started;
            QVERIFY(!started.Frame()->Action(cmd::kViewRememberSettings)->isChecked());
            QCOMPARE(TextOf(ctl::kXRate), QString("1"));
            QCOMPARE(TickedColors(), QList<int>({0, 15}));
            // The defaults differ from the preset, so this would fail if the character set
            // survived the choice being switched off.
            QVERIFY(TextOf(ctl::kCharset) != moreBlocks);
            QVERIFY(!started.Frame()->Action(cmd::kViewPerceptualMatch)->isChecked());
        }
    }

    // A box holding a value the form would refuse is kept with the last value it accepted.
    void aRefusedValueIsNotRemembered() {
        {
            MessageRecorder recorder;
            StartedApp started;
            Trigger(cmd::kViewRememberSettings);
            // 150 lies above the 0 to 100 that the rate's tooltip gives. The box still holds it at
            // exit, so the run ends with a refused value on display.
            TypeInto(ctl::kXRate, "150");
            started.app.ExitInstance();
            // Leaving with a refused value must be silent: the last accepted rate, 1, is kept and
            // no message appears.
            QVERIFY(recorder.messages.empty());
        }
        MessageRecorder recorder;
        StartedApp started;
        QCOMPARE(TextOf(ctl::kXRate), QString("1"));
        // The choice came back switched on, so this trigger switches it off, and ExitInstance then
        // ends the run with it off for the tests that follow.
        Trigger(cmd::kViewRememberSettings);
        started.app.ExitInstance();
    }

    // The dialogs start in the loaded picture's folder; before a picture, in the folder last
    // used by a dialog.
    void dialogsStartInThePicturesFolder() {
        MessageRecorder recorder;
        StartedApp started;
        QTemporaryDir other;
        const QString chosen = other.filePath("chosen.bmp");
        // The copy lies in a folder of its own, so a start folder equal to `other` can come only
        // from the picture loaded here.
        QVERIFY(QFile::copy(QString::fromStdString(m_picture), chosen));
        AnswerFileDialogs(chosen);
        Click(ctl::kOpen);
        QVERIFY(WaitForLoadEnd());
        QCOMPARE(g_view->m_path, chosen.toStdString());

        QTemporaryDir saved;
        QVERIFY(ClickGo());
        // The save goes to a third folder, which separates the folder last used from the folder of
        // the picture.
        AnswerFileDialogs(saved.filePath("art.ans"));
        Click(ctl::kSaveAscii);
        QCOMPARE(LastFileDialogRequest().startFolder, other.path());
        // This dialog is answered with the path in `saved` as well. Its request must still start
        // in `other`, because the loaded picture takes precedence over the folder last used.
        Click(ctl::kOpen);
        QCOMPARE(LastFileDialogRequest().startFolder, other.path());
        QCOMPARE(LastDialogFolder(), saved.path());
    }

    void aFreshStartOpensInTheLastFolderUsed() {
        MessageRecorder recorder;
        StartedApp started;
        QTemporaryDir folder;
        // No such file exists, so the open fails and no picture is loaded that could supply the
        // start folder.
        AnswerFileDialogs(folder.filePath("none.bmp"));
        Click(ctl::kOpen);  // refused, but the folder was used
        // An empty start folder makes the dialog fall back to the one last used; the second dialog
        // names a folder, and that one must win.
        CFileDialog dialog(started.Frame(), {false, "Bmp 文件 (*.bmp)|*.bmp||", "bmp", {}});
        QCOMPARE(QDir(dialog.directory()).absolutePath(), folder.path());
        CFileDialog there(started.Frame(), {false, "Bmp 文件 (*.bmp)|*.bmp||", "bmp",
                                            QString::fromStdString(GetWorkingFilesDirectory())});
        // Both sides go through QDir because the working folder's name ends in a separator, which
        // absolutePath() removes.
        QCOMPARE(QDir(there.directory()).absolutePath(),
                 QDir(QString::fromStdString(GetWorkingFilesDirectory())).absolutePath());
    }

    // Type names and dates in Chinese, whatever the system's language.
    void fileListTextsAreChinese() {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir("pictures"));
        const QString file = folder.filePath("photo.bmp");
        {
            // The block closes the file before its date is read. setFileTime needs it open.
            QFile made(file);
            QVERIFY(made.open(QIODevice::WriteOnly));
            // The time is set and shown in local time, so the expected text holds in any time
            // zone. The afternoon hour and the minute 5 check the 24-hour clock and the leading
            // zero.
            QVERIFY(made.setFileTime(QDateTime(QDate(2026, 12, 16), QTime(18, 5)),
                                     QFileDevice::FileModificationTime));
        }
        QCOMPARE(FileTypeText(QFileInfo(folder.filePath("pictures"))), QString("文件夹"));
        QCOMPARE(FileTypeText(QFileInfo(file)), QString("BMP 文件"));
        QCOMPARE(FileDateText(QFileInfo(file).lastModified()), QString("2026年12月16日 18:05"));

        QFileSystemModel files;
        CFileListTexts texts;
        texts.setSourceModel(&files);
        const QModelIndex root = files.setRootPath(folder.path());
        // QFileSystemModel reads folders in the background, so the two entries, the folder and the
        // file, appear some time after setRootPath.
        QTRY_COMPARE_WITH_TIMEOUT(files.rowCount(root), 2, kWaitBoundMilliseconds);
        // In QFileSystemModel column 0 is the name, 2 the type and 3 the date. The index is mapped
        // to the proxy first, since the Chinese texts come from there; the name must pass through
        // unchanged.
        const QModelIndex photo = texts.mapFromSource(files.index(file, 2));
        QCOMPARE(texts.data(photo, Qt::DisplayRole).toString(), QString("BMP 文件"));
        QCOMPARE(texts.data(photo.siblingAtColumn(3), Qt::DisplayRole).toString(),
                 QString("2026年12月16日 18:05"));
        QCOMPARE(texts.data(photo.siblingAtColumn(0), Qt::DisplayRole).toString(),
                 QString("photo.bmp"));
    }

    // The dialog's detailed list gives its size, type and date columns their texts' width.
    void fileDialogColumnsFitTheirTexts() {
        QTemporaryDir folder;
        // The temporary QFile creates an empty file and closes it at the end of the statement.
        QFile(folder.filePath("a-rather-long-picture-name.bmp")).open(QIODevice::WriteOnly);
        CFileDialog dialog(nullptr, {false, "Bmp 文件 (*.bmp)|*.bmp||", "bmp", folder.path()});
        dialog.setViewMode(QFileDialog::Detail);
        dialog.show();
        // "treeView" is the object name Qt gives the detailed list in its own file dialog. A
        // native dialog has no such child, so the lookup would give null.
        auto* list = dialog.findChild<QTreeView*>("treeView");
        QVERIFY(list != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(list->model()->rowCount(list->rootIndex()), 1,
                                  kWaitBoundMilliseconds);
        const auto fits = [list](int column) {
            const QModelIndex cell = list->model()->index(0, column, list->rootIndex());
            return list->header()->sectionSize(column) >=
                   list->fontMetrics().horizontalAdvance(cell.data().toString());
        };
        // Covers size, type and date; the name column is left out. Each check is retried because
        // the widths may be set only after the row has arrived.
        for (int column = 1; column <= 3; ++column)
            QTRY_VERIFY_WITH_TIMEOUT(fits(column), kWaitBoundMilliseconds);
    }

    void everyFormControlHasATooltip() {
        StartedApp started;
        for (int id : {ctl::kXRate, ctl::kYRate, ctl::kDx, ctl::kDy, ctl::kCharset, ctl::kGo})
            QVERIFY(!Control(id)->toolTip().isEmpty());
        QVERIFY(Control(ctl::kXRate)->toolTip().contains("0 到 100"));
        QVERIFY(Control(ctl::kDx)->toolTip().contains("像素"));
        // One entry that serves as foreground only and one that serves as both, so each form of
        // the tooltip text is checked.
        QCOMPARE(Control(ctl::kFirstColor + 9)->toolTip(),
                 QString("红色：勾选后字符图可以使用这种颜色（只作前景）"));
        QCOMPARE(Control(ctl::kFirstColor)->toolTip(),
                 QString("黑色：勾选后字符图可以使用这种颜色（前景或背景）"));
    }

    // ANSI asks the desktop's database (xdg-mime) for a program for the file's type. With one
    // the opener (xdg-open) starts on the file and nothing is said; with none, or no opener at
    // all, a message says so and where the file is, and nothing is started.
    void ansiAsksTheDesktopForAProgram_data() {
        QTest::addColumn<QByteArray>("database");  // the stand-in xdg-mime; empty: none
        QTest::addColumn<bool>("opener");          // whether there is an xdg-open
        QTest::addColumn<bool>("opens");
        QTest::newRow("a program") << QByteArray("echo viewer.desktop") << true << true;
        QTest::newRow("no program") << QByteArray("exit 0") << true << false;
        QTest::newRow("no opener") << QByteArray() << false << false;
    }
    void ansiAsksTheDesktopForAProgram() {
        QFETCH(QByteArray, database);
        QFETCH(bool, opener);
        QFETCH(bool, opens);
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_picture));
        // ANSI hands over the art of the last conversion, so a picture has to be converted before
        // the click.
        QVERIFY(ClickGo());
        QTemporaryDir bin;
        if (!database.isEmpty()) WriteScript(bin.filePath("xdg-mime"), "#!/bin/sh\n" + database);
        const QByteArray opened = bin.filePath("opened").toUtf8();
        if (opener)
            WriteScript(bin.filePath("xdg-open"), "#!/bin/sh\nprintf '%s' \"$1\" > \"" + opened +
                                                      ".tmp\" && mv \"" + opened + ".tmp\" \"" +
                                                      opened + "\"\n");
        {
            // Without an opener the search path holds only the empty folder.
            const QByteArray path = qgetenv("PATH");
            qputenv("PATH",
                    opener ? bin.path().toLocal8Bit() + ":" + path : bin.path().toLocal8Bit());
            Click(ctl::kAnsi);
            // Restored right after the click, so the lookup and the start of the opener have to
            // happen while the click is being handled.
            qputenv("PATH", path);
        }
        if (opens) {
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(opened), kWaitBoundMilliseconds);
            QFile record(opened);
            QVERIFY(record.open(QIODevice::ReadOnly));
            // The opener receives the bare file name without a folder. printf adds no newline, so
            // the record matches exactly.
            QCOMPARE(record.readAll(), QByteArray("ascii.ans"));
            QVERIFY(recorder.messages.empty());
            return;
        }
        // The message names this window's copy of its art and advice that works in a terminal.
        QCOMPARE(recorder.messages.size(), std::size_t(1));
        // The message has two lines of explanation, the file's path on a line of its own, and the
        // advice.
        const QStringList lines = recorder.messages[0].text.split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0] + "\n" + lines[1],
                 QString("没有能打开 .ans 文件的程序。\n字符图文件在："));
        // The path is taken from the message itself and the file read from there, so a wrong path
        // fails as surely as wrong contents.
        QCOMPARE(FileBytes(lines[2].toStdString()),
                 QByteArray::fromStdString(g_view->LastResult().ansBytes));
        QCOMPARE(lines[3], QString("要在终端里看，请在“目标”菜单中选“终端”，用 Save Ascii "
                                   "保存，再在终端里用 cat 显示保存的文件。"));
        QVERIFY(!QFile::exists(opened));  // decided before any opener could start
    }

    // The palette menu: an item per palette with its label, pcman's checked at start. A choice
    // recolours the colour boxes, GO converts for it and draws the art in its colours, and a
    // remembered form brings it back.
    void paletteMenuConvertsForTheReadersColours() {
        const std::vector<NamedPalette>& palettes = NamedPalettes();
        // The list's size stands for "not found", which the check after the loop tests before the
        // index is used.
        std::size_t putty = palettes.size();
        for (std::size_t k = 0; k < palettes.size(); ++k)
            if (std::string(palettes[k].name) == "putty") putty = k;
        QVERIFY(putty < palettes.size());
        // Looks up the main frame at each call, so the same lambda serves both runs of the program
        // in this test.
        const auto item = [](std::size_t k) {
            return g_app->MainFrame()->Action(cmd::kFirstPalette + static_cast<int>(k));
        };
        {
            MessageRecorder recorder;
            StartedApp started;
            for (std::size_t k = 0; k < palettes.size(); ++k) {
                QVERIFY(item(k) != nullptr);
                // The part after the tab is what Qt draws in the menu's shortcut column. Item k
                // must carry the name of palette k, since the command id is the only link between
                // them.
                QVERIFY(item(k)->text().endsWith(QString("\t") + palettes[k].name));
                const bool labelled =
                    std::any_of(std::begin(texts::kPaletteLabels), std::end(texts::kPaletteLabels),
                                [&](const texts::PaletteLabel& l) {
                                    return l.name == std::string(palettes[k].name);
                                });
                // Makes a palette added without a label fail here, with its name in the report.
                QVERIFY2(labelled, palettes[k].name);
                QCOMPARE(item(k)->isChecked(), k == 0);
            }
            item(putty)->trigger();
            QVERIFY(item(putty)->isChecked() && !item(0)->isChecked());
            QCOMPARE(Control(ctl::kFirstColor + 1)->palette().color(QPalette::Window),
                     QColor(0xbb, 0, 0));
            QVERIFY(OpenFile(started, m_picture));
            Trigger(cmd::kViewAllColors);
            QVERIFY(ClickGo());
            // EnginePalette gives the entries the form the converter uses, so the palette can be
            // compared as a whole and its entries with the raster's pixels byte by byte.
            const Palette drawn = EnginePalette(palettes[putty].colors);
            QVERIFY(g_view->m_converter.GetPalette() == drawn);
            const PixelRaster& art = g_view->m_converter.DrawnArt();
            // With a width of 0 the loops below would check nothing and pass.
            QVERIFY(g_view->m_converter.m_artWidth > 0);
            for (int y = 0; y < g_view->m_converter.m_artHeight; ++y) {
                for (int x = 0; x < g_view->m_converter.m_artWidth; ++x) {
                    const std::uint8_t* pixel = art.Pixel(y, x);
                    // Each pixel must equal one of the palette's entries exactly; a blended
                    // colour, or one from another palette, fails.
                    QVERIFY(std::any_of(drawn.begin(), drawn.end(), [&](const PaletteEntry& e) {
                        return std::equal(e.begin(), e.end(), pixel);
                    }));
                }
            }
            Trigger(cmd::kViewRememberSettings);
            started.app.ExitInstance();
            QVERIFY(recorder.messages.empty());
        }
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(item(putty)->isChecked());
        QCOMPARE(g_view->PaletteName(), std::string("putty"));
        // The form must bring back the palette's colours as well as its name, because the
        // conversion works from the colours.
        QCOMPARE(g_view->FormSettings().palette, std::optional(palettes[putty].colors));
        Trigger(cmd::kViewRememberSettings);  // unchosen again
    }
};

}  // namespace glyphoria

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// here, after the definition.
QTEST_MAIN(glyphoria::ViewMenuTest)
#include "view_menu_test.moc"
