// Where the terminal build looks for sound files, in which order, and which it refuses to read.
#include "platform/sdl_sound/sound_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "posix/row_name.h"

using namespace sdl_sound;

namespace {

namespace fs = std::filesystem;

// Each test works under a temporary root named by the process id; SetUp only picks the two folder
// paths, Touch creates what a test needs, and TearDown deletes the whole root.
class SoundFileLookup : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("gloomhall-lookup-test-" + std::to_string(getpid()));
        first_ = (root_ / "first").string();
        second_ = (root_ / "second").string();
    }
    void TearDown() override { fs::remove_all(root_); }

    // Creates any missing parent folders, then a one-byte regular file at folder/relative.
    void Touch(const std::string& folder, const std::string& relative) {
        const fs::path path = fs::path(folder) / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }

    fs::path root_;
    std::string first_;
    std::string second_;
};

TEST_F(SoundFileLookup, TheFirstFolderThatHasTheFileWins) {
    Touch(first_, "Audio/shot.wav");
    Touch(second_, "Audio/shot.wav");
    Touch(second_, "Audio/only_second.wav");
    const std::vector<std::string> folders{first_, second_};
    // The file lies in both folders, so only the search order decides; a name found in no folder
    // yields an empty string.
    EXPECT_EQ(FindSoundFile(folders, "Audio/shot.wav"), first_ + "/Audio/shot.wav");
    EXPECT_EQ(FindSoundFile(folders, "Audio/only_second.wav"), second_ + "/Audio/only_second.wav");
    EXPECT_EQ(FindSoundFile(folders, "Audio/nowhere.wav"), "");
}

TEST_F(SoundFileLookup, AFolderNamedLikeTheFileIsNoFile) {
    // A directory occupies the path in the first folder, so the lookup must pass over it to the
    // second folder's file.
    fs::create_directories(fs::path(first_) / "Audio/shot.wav");
    Touch(second_, "Audio/shot.wav");
    EXPECT_EQ(FindSoundFile({first_, second_}, "Audio/shot.wav"), second_ + "/Audio/shot.wav");
}

TEST(SoundSearchFolders, WorkingDirectoryThenExecutableFolderThenDataFolder) {
    // The test expects the second folder to come from the /proc/self/exe link, so the argument has
    // no effect here.
    const std::vector<std::string> folders = SoundSearchFolders("ignored-when-proc-is-there");
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0], ".");
    EXPECT_EQ(fs::path(folders[1]), fs::read_symlink("/proc/self/exe").parent_path());
    EXPECT_EQ(folders[2], GLOOMHALL_DATA_DIR);
}

struct FolderCase {
    const char* reportedPath;  // what the system says, "" where it cannot
    const char* executablePath;
    const char* folder;
};

// Where the system cannot report the executable's path, argv[0] tells what it can.
TEST(ExecutableFolderFrom, TrustsAnAbsoluteReportThenAPathInArgv0) {
    // An absolute report wins even when argv[0] is null; a relative report is disregarded;
    // otherwise argv[0]'s directory part is used, as build/release/gloomhall gives build/release,
    // and a bare name or null gives an empty string.
    const FolderCase cases[] = {
        {"/opt/gloomhall/bin/gloomhall", "ignored", "/opt/gloomhall/bin"},
        {"/opt/gloomhall/bin/gloomhall", nullptr, "/opt/gloomhall/bin"},
        {"", "/usr/games/gloomhall", "/usr/games"},
        {"", "build/release/gloomhall", "build/release"},
        {"", "./gloomhall", "."},
        {"relative/gloomhall", "./gloomhall", "."},
        {"", "gloomhall", ""},
        {"", nullptr, ""},
    };
    for (const FolderCase& c : cases) {
        EXPECT_EQ(ExecutableFolderFrom(c.reportedPath, c.executablePath), c.folder)
            << c.reportedPath << " / " << (c.executablePath ? c.executablePath : "(none)");
    }
}

// A file of `size` bytes, all but its first few a hole: no disk space and no time to make.
void WriteSparseFile(const std::string& path, std::int64_t size) {
    // Writes the four-byte tag, then truncate extends the file to `size` with a hole that reads
    // back as zeros.
    std::ofstream(path, std::ios::binary) << "RIFF";
    // An ASSERT in a void helper returns only from the helper, so the test checks HasFatalFailure
    // after making the file.
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(size)), 0) << path;
}

constexpr char kSmallContents[] = "RIFF a short sound";

struct ReadCase {
    const char* name;
    // Makes what the path names in the test's folder; returns the path to read.
    std::function<std::string(const fs::path& folder)> make;
    SoundFileRead expected;
};

// Each row's make builds one object in the test folder and returns the path to read; the two
// sparse sizes sit on either side of kLargestSoundFileBytes.
const ReadCase kReadCases[] = {
    {"ASmallFileIsRead",
     [](const fs::path& folder) {
         const fs::path path = folder / "small.wav";
         std::ofstream(path, std::ios::binary) << kSmallContents;
         return path.string();
     },
     SoundFileRead::Read},
    {"AFileOfTheLargestSizeIsRead",
     [](const fs::path& folder) {
         const fs::path path = folder / "largest.wav";
         WriteSparseFile(path, kLargestSoundFileBytes);
         return path.string();
     },
     SoundFileRead::Read},
    {"AByteMoreIsTooLarge",
     [](const fs::path& folder) {
         const fs::path path = folder / "larger.wav";
         WriteSparseFile(path, kLargestSoundFileBytes + 1);
         return path.string();
     },
     SoundFileRead::TooLarge},
    {"FourGibibytesAreTooLarge",
     [](const fs::path& folder) {
         const fs::path path = folder / "huge.wav";
         // 4 << 30 is 4 294 967 296 bytes, one more than a 32-bit unsigned value can hold.
         WriteSparseFile(path, std::int64_t{4} << 30);
         return path.string();
     },
     SoundFileRead::TooLarge},
    {"AFifoIsNoFile",
     [](const fs::path& folder) {
         const fs::path path = folder / "fifo.wav";
         // A FIFO with no writer can make an open for reading wait; the FifoWriterNudge in the
         // test lets such an open go on.
         mkfifo(path.c_str(), 0600);
         return path.string();
     },
     SoundFileRead::NotARegularFile},
    {"AFolderIsNoFile",
     [](const fs::path& folder) {
         const fs::path path = folder / "folder.wav";
         fs::create_directories(path);
         return path.string();
     },
     SoundFileRead::NotARegularFile},
    {"ADeviceIsNoFile", [](const fs::path&) { return std::string("/dev/null"); },
     SoundFileRead::NotARegularFile},
    {"AMissingFileCannotBeOpened",
     [](const fs::path& folder) { return (folder / "missing.wav").string(); },
     SoundFileRead::CannotOpen},
};

// Opens `path` for writing, again and again, until stopped: an open that waits for a FIFO's
// writer is let go instead of hanging the test, and then fails it by what it read.
class FifoWriterNudge {
public:
    // A non-blocking open of a FIFO for writing succeeds only while a reader has it open, and that
    // open releases a reader blocked in its own open; other paths are opened and closed, or fail,
    // every 10 ms without changing them.
    explicit FifoWriterNudge(std::string path)
        : thread_([this, path = std::move(path)] {
              while (!stop_) {
                  const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) {
                      close(fd);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          }) {}
    // Sets the flag before joining, so the loop ends within one 10 ms sleep.
    ~FifoWriterNudge() {
        stop_ = true;
        thread_.join();
    }
    FifoWriterNudge(const FifoWriterNudge&) = delete;
    FifoWriterNudge& operator=(const FifoWriterNudge&) = delete;

private:
    // Declared before thread_, so it is initialised before the thread that reads it starts.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class SoundFileReading : public ::testing::TestWithParam<ReadCase> {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("gloomhall-read-test-" + std::to_string(getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_P(SoundFileReading, ReadsOnlyRegularFilesUpToTheLargestSize) {
    const ReadCase& row = GetParam();
    const std::string path = row.make(folder_);
    // Ends the test if WriteSparseFile failed inside make.
    ASSERT_FALSE(HasFatalFailure());
    // Constructed before the read and destroyed after it, so a read blocked on the FIFO is
    // released.
    const FifoWriterNudge nudge(path);
    // Starts non-empty, so a refusal must clear it and a read must replace the old bytes rather
    // than add to them.
    std::vector<unsigned char> bytes{'o', 'l', 'd'};
    EXPECT_EQ(ReadSoundFile(path, bytes), row.expected);
    // On Read, bytes must hold the whole file, the holes of sparse files included.
    if (row.expected != SoundFileRead::Read) {
        EXPECT_TRUE(bytes.empty()) << "nothing of a refused file is kept";
    } else {
        // Every file of the table that is read begins with the tag.
        ASSERT_EQ(static_cast<std::uintmax_t>(bytes.size()), fs::file_size(path));
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SoundFileReading, ::testing::ValuesIn(kReadCases),
                         RowName<ReadCase>);

}  // namespace
