// Where the working files go and when they may be written there, with folders and files made in
// a temporary folder: folders open to others (mode 0777) or owned by someone else (uid 65534),
// links, FIFOs and devices.
#include "ui/platform/working_files.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <string>

namespace glyphoria {

namespace {

constexpr uid_t kSomeoneElse = 65534;

// Uses lstat, so a link is reported as itself, even a dangling one. The result holds the type bits
// as well as the permissions, and is 0 when nothing is at `path`.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    lstat(path.c_str(), &info);
    return info.st_mode;
}

// Makes `kind` at `path`: "none", "folder 0700", "folder 0755", "folder 0777", "stranger's
// folder", "link to own folder", "file", "stranger's file", "link to own file", "dangling link",
// "fifo", "device".
void Make(const std::string& kind, const std::string& path, const std::string& scratch) {
    // mkdir's mode is cut by the umask: with 022, 0777 would become 0755 and the "open to others"
    // case would test the wrong thing. The chmod sets the exact mode.
    const auto folder = [&](mode_t mode) {
        QCOMPARE(mkdir(path.c_str(), mode), 0);
        QCOMPARE(chmod(path.c_str(), mode), 0);
    };
    const auto file = [&](const std::string& at) {
        FILE* made = fopen(at.c_str(), "w");
        QVERIFY(made != nullptr);
        fclose(made);
    };
    // A kind that matches none of these lines, such as "none", leaves `path` absent.
    if (kind == "folder 0700") folder(0700);
    if (kind == "folder 0755") folder(0755);
    if (kind == "folder 0777") folder(0777);
    if (kind == "stranger's folder") {
        folder(0700);
        // Giving a file away needs root's rights, so the cases with a stranger's folder or file
        // fail for an ordinary user.
        QCOMPARE(chown(path.c_str(), kSomeoneElse, kSomeoneElse), 0);
    }
    if (kind == "link to own folder") {
        QCOMPARE(mkdir(scratch.c_str(), 0700), 0);
        std::filesystem::create_directory_symlink(scratch, path);
    }
    if (kind == "file") file(path);
    if (kind == "stranger's file") {
        file(path);
        QCOMPARE(chown(path.c_str(), kSomeoneElse, kSomeoneElse), 0);
    }
    if (kind == "link to own file") {
        file(scratch);
        std::filesystem::create_symlink(scratch, path);
    }
    // `scratch` is not created here, so the link leads nowhere.
    if (kind == "dangling link") std::filesystem::create_symlink(scratch, path);
    if (kind == "fifo") QCOMPARE(mkfifo(path.c_str(), 0600), 0);
    if (kind == "device") QCOMPARE(mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
}

}  // namespace

// Each case builds what it needs in a QTemporaryDir of its own, so no case sees another's folders
// or modes.
class WorkingFilesTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // Refusing a folder of someone else's means nothing to a user who may write anywhere
        // except through the ownership checks, which are what these tests are about.
        QVERIFY(geteuid() != kSomeoneElse);
    }

    void programFolderOnlyWhenNoOneElseMayWrite_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("own, 0755") << "folder 0755" << true;
        QTest::newRow("own, 0700") << "folder 0700" << true;
        QTest::newRow("open to others, 0777") << "folder 0777" << false;
        QTest::newRow("someone else's") << "stranger's folder" << false;
        QTest::newRow("missing") << "none" << false;
    }
    void programFolderOnlyWhenNoOneElseMayWrite() {
        QFETCH(QString, kind);
        QFETCH(bool, chosen);
        QTemporaryDir temporary;
        const std::string program = temporary.filePath("program").toStdString();
        Make(kind.toStdString(), program, temporary.filePath("scratch").toStdString());
        // This folder is not created: the choice falls back to its path whether or not it exists.
        const std::string data = temporary.filePath("data/glyphoria/").toStdString();
        QCOMPARE(ChooseWorkingFolder(program + "/", data), chosen ? program + "/" : data);
    }

    void dataFolderMustBeTheUsersOwnWithMode0700_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("missing: made") << "none" << true;
        QTest::newRow("own, 0700") << "folder 0700" << true;
        QTest::newRow("own, 0755") << "folder 0755" << false;
        QTest::newRow("open to others, 0777") << "folder 0777" << false;
        QTest::newRow("someone else's") << "stranger's folder" << false;
        QTest::newRow("link to an own folder") << "link to own folder" << false;
        QTest::newRow("a file") << "file" << false;
    }
    // Stricter than for the program's folder: here 0755 is refused although only the owner may
    // write, and a link is refused even when it leads to a good folder.
    void dataFolderMustBeTheUsersOwnWithMode0700() {
        QFETCH(QString, kind);
        QFETCH(bool, accepted);
        QTemporaryDir temporary;
        const std::string folder = temporary.filePath("share/glyphoria").toStdString();
        // Make creates only the last folder of a path, so the parent has to be there first.
        QCOMPARE(mkdir(temporary.filePath("share").toLocal8Bit().constData(), 0755), 0);
        Make(kind.toStdString(), folder, temporary.filePath("scratch").toStdString());
        const mode_t before = ModeOf(folder);
        const mode_t mask = umask(0777);  // a umask that takes every permission away
        const bool prepared = PrepareDataFolder(folder + "/");
        // The umask belongs to the whole process, so it is put back before the checks, which may
        // leave the function early.
        umask(mask);
        QCOMPARE(prepared, accepted);
        if (kind == "none") {
            // Under a mask of 0777 a plain mkdir would leave mode 0000, so 0700 shows that the
            // mode is set explicitly after the folder is made.
            QCOMPARE(ModeOf(folder) & 07777, mode_t(0700));
            QVERIFY(S_ISDIR(ModeOf(folder)));
        } else {
            // Covers the accepted 0700 folder too. For a link it compares the link itself, and the
            // type bits would reveal a folder put in place of the file.
            QCOMPARE(ModeOf(folder), before);  // refused folders are left as they are
        }
    }

    void dataFolderIsMadeWithItsParents() {
        QTemporaryDir temporary;
        const std::string folder = temporary.filePath("a/b/glyphoria").toStdString();
        // Neither "a" nor "a/b" exists yet; the mode is checked for the last folder only.
        QVERIFY(PrepareDataFolder(folder + "/"));
        QCOMPARE(ModeOf(folder) & 07777, mode_t(0700));
    }

    void workingFileOnlyNothingOrTheUsersOwnRegularFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("writable");
        QTest::newRow("nothing") << "none" << true;
        QTest::newRow("own regular file") << "file" << true;
        QTest::newRow("someone else's file") << "stranger's file" << false;
        QTest::newRow("link to an own file") << "link to own file" << false;
        QTest::newRow("dangling link") << "dangling link" << false;
        QTest::newRow("fifo") << "fifo" << false;
        QTest::newRow("device") << "device" << false;
        QTest::newRow("folder") << "folder 0700" << false;
    }
    // A missing file is fine, since it is about to be made. A dangling link also seems missing to
    // a check that follows links, yet writing through it would create its target; opening a FIFO
    // for writing can block until someone reads.
    void workingFileOnlyNothingOrTheUsersOwnRegularFile() {
        QFETCH(QString, kind);
        QFETCH(bool, writable);
        QTemporaryDir temporary;
        const std::string path = temporary.filePath("ascii.ans").toStdString();
        Make(kind.toStdString(), path, temporary.filePath("scratch").toStdString());
        QCOMPARE(MayWriteWorkingFile(path), writable);
    }
};

}  // namespace glyphoria

QTEST_MAIN(glyphoria::WorkingFilesTest)
#include "working_files_test.moc"
