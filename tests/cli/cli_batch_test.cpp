// glyphoria-cli with many pictures into a folder, converted several at once: the same files, the
// same messages in the same order and the same exit status as converting each picture alone, one
// after the other.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/bmp_fixture.h"
#include "tests/support/run_program.h"

namespace glyphoria {

namespace {

const std::string kCli = std::string(GLYPHORIA_BUILD_DIR) + "/glyphoria-cli";
const std::string kSample = std::string(GLYPHORIA_SOURCE_DIR) + "/samples/sample.bmp";

struct BatchInput {
    std::string name;  // the file name in the input folder
    bool refused;      // not a picture: its progress line ends before the refusal
};

// Pictures of several kinds and sizes. The large JPEG comes first and takes longest, so that
// pictures after it are mostly ready before it; the text file of "locked" cannot be written.
const BatchInput kPictures[] = {
    {"photo.jpg", false},  {"notes.bmp", true},   {"sample.bmp", false},  {"locked.bmp", false},
    {"banner.png", false}, {"missing.jpg", true}, {"palette.bmp", false},
};

std::string Stem(const std::string& name) {
    return std::filesystem::path(name).stem().string();
}

std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Makes the pictures in the test folder `name`; their paths in the order of kPictures.
std::vector<std::string> MakePictures(const std::string& name) {
    const auto write = [&name](const char* file, const std::vector<std::uint8_t>& bytes) {
        return WriteTempFile(name + "/" + file, bytes);
    };
    write("notes.bmp", {'n', 'o', 't', 'e', 's', '\n'});
    write("locked.bmp", PatternFixture(24, 300, 200).Bytes());
    write("palette.bmp", PatternFixture(8, 45, 30).Bytes());
    const std::string sample = write("sample.bmp", ReadFileBytes(kSample));
    const std::string folder = std::filesystem::path(sample).parent_path().string();
    for (const auto& [file, size] :
         {std::pair{"photo.jpg", "1600x1000!"}, {"banner.png", "640x120!"}}) {
        EXPECT_EQ(RunProgram({"convert", sample, "-resize", size, folder + "/" + file}).exitCode,
                  0);
    }
    std::vector<std::string> paths;
    for (const auto& picture : kPictures) paths.push_back(folder + "/" + picture.name);
    return paths;
}

// A fresh output folder in which the text file of "locked" is a folder, so writing it fails.
void MakeOutputFolder(const std::string& out) {
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out + "/locked.ans");
}

// The regular files in `folder` by name.
std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) names.insert(entry.path().filename().string());
    }
    return names;
}

// Text as a terminal shows it to the program reading it: every line feed after a return.
std::string OnTerminal(const std::string& text) {
    std::string shown;
    for (const char c : text) shown += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return shown;
}

// What the batch writes on a terminal: each picture's progress line, erased before the picture
// is written or reported, then what converting it alone said. Nothing of the line stays.
std::string ExpectedProgress(const std::vector<ProgramResult>& alone) {
    const std::size_t count = std::size(kPictures);
    std::string expected;
    for (std::size_t i = 0; i < count; ++i) {
        expected += "\r[" + std::to_string(i + 1) + "/" + std::to_string(count) + "] " +
                    kPictures[i].name + "\x1b[K\r\x1b[K";
        expected += alone[i].err;
    }
    return OnTerminal(expected);
}

TEST(CliBatch, SameFilesMessagesAndStatusAsEachPictureAlone) {
    const std::string folder =
        std::filesystem::path(WriteTempFile("batch-same/.keep", {})).parent_path().string();
    const std::vector<std::string> pictures = MakePictures("batch-same/in");
    const std::string out = folder + "/out", alone = folder + "/alone";
    const std::vector<std::vector<std::string>> settings = {
        {"-w", "80"},
        {"--colors", "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15", "--preset", "3", "--match",
         "perceptual", "-s", "100x40"},
        {"--x-rate", "0.5", "--y-rate", "0.7", "--dx", "3", "--encoding", "utf8"},
    };
    for (const auto& options : settings) {
        SCOPED_TRACE(options[0]);
        // Each picture alone, writing where the batch writes it.
        MakeOutputFolder(out);
        std::vector<ProgramResult> each;
        std::string said;
        int expectedStatus = 0;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const std::string base = out + "/" + Stem(kPictures[i].name);
            each.push_back(RunProgram(With(
                {kCli, "--quiet"},
                With(options, {"--ans", base + ".ans", "--bmp", base + ".bmp", pictures[i]}))));
            said += each.back().err;
            if (each.back().exitCode != 0) expectedStatus = 1;
        }
        EXPECT_EQ(expectedStatus, 1);  // the refusals and the write failure are among them
        std::filesystem::remove_all(alone);
        std::filesystem::rename(out, alone);

        MakeOutputFolder(out);
        const std::vector<std::string> batch =
            With(With({kCli}, options), With({"-d", out}, pictures));
        const auto result = RunProgram(batch);
        EXPECT_EQ(result.exitCode, expectedStatus);
        EXPECT_EQ(result.err, said);
        ASSERT_EQ(FilesIn(out), FilesIn(alone));
        for (const std::string& name : FilesIn(alone)) {
            EXPECT_TRUE(ReadFileBytes(out + "/" + name) == ReadFileBytes(alone + "/" + name))
                << name;
        }
        EXPECT_EQ(StandardErrorOnTerminal(batch), ExpectedProgress(each));
    }
}

}  // namespace

}  // namespace glyphoria
