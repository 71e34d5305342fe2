// Where the terminal build looks for sound files, and in which order.
#include "platform/sdl_sound/sound_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class SoundFileLookup : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("gloomhall-lookup-test-" + std::to_string(getpid()));
        first_ = (root_ / "first").string();
        second_ = (root_ / "second").string();
    }
    void TearDown() override { fs::remove_all(root_); }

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
    EXPECT_EQ(FindSoundFile(folders, "Audio/shot.wav"), first_ + "/Audio/shot.wav");
    EXPECT_EQ(FindSoundFile(folders, "Audio/only_second.wav"), second_ + "/Audio/only_second.wav");
    EXPECT_EQ(FindSoundFile(folders, "Audio/nowhere.wav"), "");
}

TEST_F(SoundFileLookup, AFolderNamedLikeTheFileIsNoFile) {
    fs::create_directories(fs::path(first_) / "Audio/shot.wav");
    Touch(second_, "Audio/shot.wav");
    EXPECT_EQ(FindSoundFile({first_, second_}, "Audio/shot.wav"), second_ + "/Audio/shot.wav");
}

TEST(SoundSearchFolders, WorkingDirectoryThenExecutableFolderThenDataFolder) {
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

}  // namespace
