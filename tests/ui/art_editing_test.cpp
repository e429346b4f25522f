// Board art in the desktop program: .ans and .txt files opened (打开, dropped, the command line)
// through the library's art reader, shown in the Ascii图 view from their cells, and handed over
// by COPY, Fterm COPY, ANSI and the Saves as the chosen target writes them; 编辑字符图's edits
// of the cells (a picked cell, a filled rectangle, the brush), their undo and redo, and the
// status line's line budget.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include "common/escape_collapse.h"
#include "glyphoria/glyphoria.hpp"
#include "res/ui/menu_table.h"
#include "tests/ui/ui_test_support.h"
#include "ui/art_editor_panel.h"
#include "ui/cell_editing.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"
#include "ui/picture_display.h"

namespace glyphoria {

namespace {

// Two lines of GBK board art: a bright red 中 then "ab", and ■ on blue.
constexpr char kArt[] = "\x1b[1;31m\xd6\xd0\x1b[m ab\r\n\x1b[44m\xa1\xf6\x1b[m\r\n";

std::string WriteFile(const QTemporaryDir& folder, const char* name, const std::string& bytes) {
    const QString path = folder.filePath(QString::fromUtf8(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(bytes.data(), qint64(bytes.size()));
    return QFile::encodeName(path).toStdString();
}

ArtGrid ReadGrid(const std::string& bytes) {
    return ReadArt(bytes, ArtFileEncoding::Detect).grid;
}

// What the library writes for the grid with the desktop's settings and `board`.
std::string Written(const ArtGrid& grid, const std::string& board) {
    ConversionSettings settings = DesktopSettings();
    settings.board = board;
    return WriteArtText(grid, settings, Encoding::Board).text;
}

QByteArray ClipboardBytes(const char* format) {
    return QApplication::clipboard()->mimeData()->data(format);
}

void Trigger(int id) {
    g_app->MainFrame()->Action(id)->trigger();
}

// The centre of a cell of the art in the form, at 1:1 (7 x 14 pixels a column).
QPoint CellCentre(int row, int column) {
    return display::kOrigin + QPoint(column * 7 + 3, row * 14 + 7);
}

void SendMouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), g_view->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(g_view, &event);
}

// Presses the left button on one cell, drags over the others in order, and lets go.
void Drag(const std::vector<QPoint>& cells) {
    SendMouse(QEvent::MouseButtonPress, CellCentre(cells.front().y(), cells.front().x()),
              Qt::LeftButton);
    for (const QPoint& cell : cells)
        SendMouse(QEvent::MouseMove, CellCentre(cell.y(), cell.x()), Qt::LeftButton);
    SendMouse(QEvent::MouseButtonRelease, CellCentre(cells.back().y(), cells.back().x()),
              Qt::NoButton);
}

CellPaint PaintOf(char32_t character, int foreground, int background, bool bright) {
    CellPaint paint;
    paint.character = character;
    paint.colors.foreground = static_cast<std::uint8_t>(foreground);
    paint.colors.background = static_cast<std::uint8_t>(background);
    paint.colors.bright = bright;
    return paint;
}

GridCell CellOf(const CellPaint& paint) {
    GridCell cell;
    cell.character = paint.character;
    cell.wide = IsWideCharacter(paint.character);
    cell.colors = paint.colors;
    cell.right = paint.colors;
    return cell;
}

// The characters of a row, for comparing layouts.
QString Characters(const GridRow& row) {
    QString text;
    for (const GridCell& cell : row) {
        const char32_t character = cell.character;
        text += QString::fromUcs4(&character, 1);
    }
    return text;
}

// A copy: the view's cells change with the next edit.
ArtGrid ShownCells() {
    return g_view->LastResult().cells;
}

}  // namespace

class ArtEditingTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    std::string m_art;

  private slots:
    void initTestCase() {
        UseTemporaryProfile();
        m_art = WriteFile(m_folder, "art.ans", kArt);
        QVERIFY(!m_art.empty());
        AnswerFileDialogs(QString());
    }
    void cleanup() { AnswerFileDialogs(QString()); }

    // An opened art shows its cells in Ascii图; only what needs a picture waits for one.
    void anOpenedArtFileShowsItsCells() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_art));
        QVERIFY(recorder.messages.empty());
        QVERIFY(IsChecked(ctl::kShowAscii));
        QVERIFY(g_view->ShowsCells());
        QCOMPARE(g_view->LastResult().cells, ReadGrid(kArt));
        for (int id : {ctl::kCopy, ctl::kFtermCopy, ctl::kAnsi, ctl::kSaveAscii, ctl::kSaveBmp,
                       ctl::kShowAscii})
            QVERIFY(IsEnabled(id));
        for (int id : {ctl::kGo, ctl::kShowLoaded, ctl::kShowGrid}) QVERIFY(!IsEnabled(id));
        // 5 columns by 2 rows of 7 x 14 pixels, the 中 in bright red.
        const std::vector<QImage> shown = g_view->ShownPictures();
        QCOMPARE(shown.size(), std::size_t{1});
        QCOMPARE(shown.front().size(), QSize(5 * 7, 2 * 14));
        QCOMPARE(started.Frame()->ArtSizeText(), QString("5×2"));
        QCOMPARE(started.Frame()->windowTitle(), QString("art.ans - Glyphoria"));
    }

    // Dropped and named on the command line, an art file opens the same way; a .txt too.
    void droppedAndNamedArtFilesOpen() {
        const std::string text = WriteFile(m_folder, "art.txt", kArt);
        {
            MessageRecorder recorder;
            StartedApp started({QString::fromStdString(text)});
            QVERIFY(g_view->ShowsCells());
            QCOMPARE(g_view->LastResult().cells, ReadGrid(kArt));
        }
        MessageRecorder recorder;
        StartedApp started;
        DropFiles(started.Frame(), {QString::fromStdString(m_art)});
        QVERIFY(WaitForLoadEnd());
        QVERIFY(g_view->ShowsCells());
        QVERIFY(recorder.messages.empty());
    }

    // Without a target COPY gives the GBK text; Fterm COPY the same with single escapes; a
    // target writes the art for its board, and Save Ascii stores those bytes.
    void theCopiesAndSavesWriteTheArtForTheTarget() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_art));
        const ArtGrid grid = ReadGrid(kArt);
        const std::string gbk = Written(grid, "");
        QVERIFY(!gbk.empty());
        Click(ctl::kCopy);
        QCOMPARE(ClipboardBytes("text/plain;charset=GBK"), QByteArray::fromStdString(gbk));
        Click(ctl::kFtermCopy);
        QCOMPARE(ClipboardBytes("text/plain;charset=GBK"),
                 QByteArray::fromStdString(CollapseDoubledEscapes(gbk)));

        Trigger(cmd::kFirstBoardTarget + 2);  // ptt
        const std::string ptt = Written(grid, "ptt");
        QVERIFY(ptt != gbk);
        Click(ctl::kCopy);
        QCOMPARE(ClipboardBytes("text/plain;charset=Big5"), QByteArray::fromStdString(ptt));
        QTemporaryDir saved;
        AnswerFileDialogs(saved.filePath("saved.ans"));
        Click(ctl::kSaveAscii);
        QCOMPARE(FileBytes(saved.filePath("saved.ans").toStdString()),
                 QByteArray::fromStdString(ptt));
        QVERIFY(recorder.messages.empty());
    }

    // A .txt file that colours nothing is no art: it is refused as no picture, as before art
    // could be opened.
    void plainTextIsNoArt() {
        const std::string plain = WriteFile(m_folder, "notes.txt", "shopping list\r\nmilk\r\n");
        MessageRecorder recorder;
        StartedApp started;
        OpenFile(started, plain);
        QVERIFY(!g_view->ShowsCells());
        QCOMPARE(recorder.Texts(), QStringList({"文件读取错误或bmp文件过大!"}));
    }

    // A file the reader refuses says why in a message; the art shown before stays.
    void aRefusedArtFileSaysWhy() {
        const std::string wide = WriteFile(m_folder, "wide.ans", std::string(5000, 'a') + "\r\n");
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_art));
        OpenFile(started, wide);
        QCOMPARE(recorder.messages.size(), std::size_t{1});
        Converter reader;
        QVERIFY(!reader.ReadArtFile(wide, ArtFileEncoding::Detect));
        const QString reason = QString::fromStdString(reader.Error());
        QVERIFY2(recorder.messages.front().text.contains(reason),
                 qPrintable(recorder.messages.front().text));
        QCOMPARE(g_view->LastResult().cells, ReadGrid(kArt));
        QCOMPARE(started.Frame()->windowTitle(), QString("art.ans - Glyphoria"));
    }

    // Characters put by column: a full-width one takes two columns, one it partly covers leaves
    // a space in the column it kept, and every other character keeps its column.
    void charactersArePutByColumn_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<uint>("character");
        QTest::addColumn<QString>("row");
        // The row is 中 a b (columns 0-1, 2, 3).
        QTest::newRow("narrow over narrow") << 2 << uint('x') << QString("中xb");
        QTest::newRow("narrow over a wide one's left") << 0 << uint('x') << QString("x ab");
        QTest::newRow("narrow over a wide one's right") << 1 << uint('x') << QString("x ab");
        QTest::newRow("wide over wide") << 0 << uint(U'■') << QString("■ab");
        QTest::newRow("wide over two narrow") << 2 << uint(U'■') << QString("中■");
        QTest::newRow("wide past the widest row") << 3 << uint(U'■') << QString("中ab");
    }
    void charactersArePutByColumn() {
        QFETCH(int, column);
        QFETCH(uint, character);
        QFETCH(QString, row);
        ArtGrid grid = ReadGrid("中ab\r\n");
        PaintCell(grid, 0, column, PaintOf(character, 2, 0, false));
        QCOMPARE(Characters(grid.rows[0]), row);
        QCOMPARE(grid.ColumnsOf(0), 4);
    }

    // A rectangle filled with a full-width character takes whole pairs of columns, clipped to
    // the art; rows shorter than the art are padded.
    void aFilledRectangleTakesWholeCharacters() {
        ArtGrid grid = ReadGrid("abcde\r\nab\r\n");
        QVERIFY(FillCells(grid, {0, 1, 5, 4}, PaintOf(U'■', 1, 4, true)));
        QCOMPARE(Characters(grid.rows[0]), QString("a■■"));
        QCOMPARE(Characters(grid.rows[1]), QString("a■■"));
        QCOMPARE(grid.rows[1][1], CellOf(PaintOf(U'■', 1, 4, true)));
        QVERIFY(!FillCells(grid, {0, 1, 1, 4}, PaintOf(U'■', 1, 4, true)));  // no change
        // One column, as a picked cell: the character takes it and the next.
        QVERIFY(FillCells(grid, {0, 0, 0, 0}, PaintOf(U'■', 2, 0, false)));
        QCOMPARE(Characters(grid.rows[0]), QString("■ ■"));
    }

    // A picked cell shows its character and colours; 填充所选 puts the panel's over it, the
    // copies hand the edit over, and Ctrl+Z and Ctrl+Y take it back and again.
    void aPickedCellIsChangedUndoneAndRedone() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_art));
        // A window that does not fill the screen makes room for the panel beside the form.
        started.Frame()->showNormal();
        QVERIFY(QTest::qWaitFor([&] { return !started.Frame()->isMaximized(); },
                                kWaitBoundMilliseconds));
        const int narrow = started.Frame()->width();
        Trigger(cmd::kViewEditArt);
        QVERIFY(g_view->Editing());
        CArtEditorPanel* panel = g_view->Editor();
        QVERIFY(panel != nullptr && panel->isVisible());
        QVERIFY(QTest::qWaitFor([&] { return started.Frame()->width() > narrow; },
                                kWaitBoundMilliseconds));
        const ArtGrid original = ShownCells();

        Drag({{1, 0}});  // the right half of 中
        QCOMPARE(panel->Paint().character, U'中');
        QCOMPARE(panel->Paint().colors, original.rows[0][0].colors);
        QCOMPARE(g_view->Selection()->left, 0);

        Drag({{3, 0}});  // "a"
        QCOMPARE(panel->Paint().character, U'a');
        panel->SetPaint(PaintOf(U'X', 2, 4, true));
        g_view->OnFillSelection();
        ArtGrid edited = original;
        edited.rows[0][2] = CellOf(PaintOf(U'X', 2, 4, true));
        QCOMPARE(ShownCells(), edited);
        Click(ctl::kCopy);
        QCOMPARE(ClipboardBytes("text/plain;charset=GBK"),
                 QByteArray::fromStdString(Written(edited, "")));
        const QImage drawn = g_view->ShownPictures().front();

        QVERIFY(started.Frame()->Action(cmd::kViewUndoCharset)->isEnabled());
        Trigger(cmd::kViewUndoCharset);
        QCOMPARE(ShownCells(), original);
        QVERIFY(g_view->ShownPictures().front() != drawn);
        QVERIFY(!started.Frame()->Action(cmd::kViewUndoCharset)->isEnabled());
        Trigger(cmd::kViewRedoCharset);
        QCOMPARE(ShownCells(), edited);
        QCOMPARE(g_view->ShownPictures().front(), drawn);
        QVERIFY(recorder.messages.empty());
    }

    // A drag with the pick tool selects a rectangle, which 填充所选 fills; a stroke of the brush
    // paints every cell it crosses and is undone as one step.
    void aRectangleIsFilledAndTheBrushPaints() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_art));
        Trigger(cmd::kViewEditArt);
        CArtEditorPanel* panel = g_view->Editor();
        const ArtGrid original = ShownCells();

        Drag({{0, 0}, {2, 1}, {4, 1}});
        QCOMPARE(g_view->Selection()->bottom, 1);
        QCOMPARE(g_view->Selection()->right, 4);
        panel->SetPaint(PaintOf(U'#', 3, 0, false));
        g_view->OnFillSelection();
        QCOMPARE(Characters(ShownCells().rows[0]), QString("#####"));
        QCOMPARE(Characters(ShownCells().rows[1]), QString("#####"));
        Trigger(cmd::kViewUndoCharset);
        QCOMPARE(ShownCells(), original);

        panel->SetTool(EditTool::Brush);
        panel->SetPaint(PaintOf(U'*', 1, 0, false));
        Drag({{0, 1}, {1, 1}, {2, 1}, {3, 1}});
        QCOMPARE(Characters(ShownCells().rows[1]), QString("****"));
        QCOMPARE(Characters(ShownCells().rows[0]), Characters(original.rows[0]));
        Trigger(cmd::kViewUndoCharset);
        QCOMPARE(ShownCells(), original);
        QVERIFY(!started.Frame()->Action(cmd::kViewUndoCharset)->isEnabled());
    }

    // GO's art is edited as cells; while editing, the keys reach the art's history, and with
    // editing off the character set's presets again.
    void undoFollowsWhatIsEdited() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, MakePlainBmp("plain.bmp", 70, 56, Qt::blue)));
        QVERIFY(ClickGo());
        const auto charset = [] {
            return static_cast<QPlainTextEdit*>(Control(ctl::kCharset))->toPlainText();
        };
        const QString before = charset();
        Click(ctl::kPresetSingle);
        const QString single = charset();
        QVERIFY(single != before);

        Trigger(cmd::kViewEditArt);
        QCOMPARE(started.Frame()->Action(cmd::kViewUndoCharset)->text(),
                 QString("撤销字符图的编辑(&Z)"));
        const ArtGrid go = ShownCells();
        g_view->Editor()->SetTool(EditTool::Brush);
        g_view->Editor()->SetPaint(PaintOf(U'@', 1, 0, true));
        Drag({{0, 0}});
        QVERIFY(g_view->ShowsCells());
        QCOMPARE(ShownCells().rows[0][0].character, U'@');
        Trigger(cmd::kViewUndoCharset);
        QCOMPARE(ShownCells(), go);
        QCOMPARE(charset(), single);

        Trigger(cmd::kViewEditArt);
        QCOMPARE(started.Frame()->Action(cmd::kViewUndoCharset)->text(),
                 QString("撤销字符集的更改(&Z)"));
        Trigger(cmd::kViewUndoCharset);
        QCOMPARE(charset(), before);
    }

    // While editing, the status line shows the line's bytes against the target's budget; the
    // art saved for ptt is the library's text of the edited cells.
    void theLineBudgetShowsAndTheEditIsSavedForTheTarget() {
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, m_art));
        Trigger(cmd::kFirstBoardTarget + 2);  // ptt
        Trigger(cmd::kViewEditArt);
        g_view->Editor()->SetTool(EditTool::Brush);
        g_view->Editor()->SetPaint(PaintOf(U'中', 6, 1, true));
        Drag({{2, 0}});
        const std::string ptt = Written(ShownCells(), "ptt");
        const std::size_t firstLine = ptt.find("\r\n");
        QCOMPARE(started.Frame()->MessageText(), QString("第 1 行：%1 / 510 字节").arg(firstLine));
        Trigger(cmd::kFirstBoardTarget + 1);  // smth's budget instead
        QVERIFY2(started.Frame()->MessageText().endsWith(" / 253 字节"),
                 qPrintable(started.Frame()->MessageText()));
        Trigger(cmd::kFirstBoardTarget + 2);
        QTemporaryDir saved;
        AnswerFileDialogs(saved.filePath("edited.ans"));
        Click(ctl::kSaveAscii);
        QCOMPARE(FileBytes(saved.filePath("edited.ans").toStdString()),
                 QByteArray::fromStdString(ptt));
        QCOMPARE(Characters(ReadArt(ptt, ArtFileEncoding::Big5).grid.rows[0]), QString("中中b"));
        QVERIFY(recorder.messages.empty());
    }

    // The pointer finds the cell under it at any zoom, and beside the picture in 并排显示.
    void thePointerFindsItsCell_data() {
        QTest::addColumn<bool>("sideBySide");
        QTest::addColumn<double>("zoom");
        QTest::newRow("alone at 1:1") << false << 1.0;
        QTest::newRow("alone at 3:1") << false << 3.0;
        QTest::newRow("beside the picture at 1:1") << true << 1.0;
        QTest::newRow("beside the picture at 2:1") << true << 2.0;
    }
    void thePointerFindsItsCell() {
        QFETCH(bool, sideBySide);
        QFETCH(double, zoom);
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, MakeBmp("rows.bmp", 98, 84, [](int row, int column) {
                             return QColor(column * 2, row * 3, 100);
                         })));
        Click(ctl::kPresetSingle);  // one column a character
        QVERIFY(ClickGo());
        g_view->SetSideBySide(sideBySide);
        g_view->SetZoom(zoom);
        Trigger(cmd::kViewEditArt);
        const std::vector<QImage> shown = g_view->ShownPictures();
        const int artLeft = sideBySide ? static_cast<int>(shown.front().width() * zoom) + 4 : 0;
        const QPoint at = display::kOrigin + QPoint(artLeft + static_cast<int>((3 * 7 + 3) * zoom),
                                                    static_cast<int>((2 * 14 + 7) * zoom));
        SendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        SendMouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
        QVERIFY(g_view->Selection().has_value());
        QCOMPARE(g_view->Selection()->top, 2);
        QCOMPARE(g_view->Selection()->left, 3);
        QCOMPARE(g_view->Editor()->Paint().character, ShownCells().rows[2][3].character);
    }

    // A line beyond the target's budget: the status line shows it over the budget, and COPY
    // says why it gives nothing.
    void aLineBeyondTheBudgetIsShownAndRefused() {
        std::string line;
        for (int k = 0; k < 80; ++k) line += "中";
        const std::string wide = WriteFile(m_folder, "long.ans", line + "\n");
        MessageRecorder recorder;
        StartedApp started;
        QVERIFY(OpenFile(started, wide));
        Trigger(cmd::kFirstBoardTarget + 3);  // maple: 158 bytes a line
        Trigger(cmd::kViewEditArt);
        Drag({{0, 0}});
        // 160 bytes of characters after the reset ESC [ m that opens the line, as the library
        // counts them when it refuses the line.
        QCOMPARE(started.Frame()->MessageText(), QString("第 1 行：163 / 158 字节"));
        Click(ctl::kCopy);
        QCOMPARE(recorder.messages.size(), std::size_t{1});
        ConversionSettings maple = DesktopSettings();
        maple.board = "maple";
        const std::string reason = WriteArtText(ShownCells(), maple, Encoding::Board).error;
        QVERIFY(QString::fromStdString(reason).contains("163"));
        QVERIFY(recorder.messages.front().text.contains(QString::fromStdString(reason)));
    }
};

}  // namespace glyphoria

QTEST_MAIN(glyphoria::ArtEditingTest)
#include "art_editing_test.moc"
