// Where the music files are found, and how they are read: the media
// folders in their order, and whole files up to the cap, nothing else.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

#include "shell/qt/media_folders.h"
#include "shell/qt/music_file.h"
#include "tests/media/media_support.h"
#include "tests/support/made_midi.h"

namespace zepo::qt {
namespace {

using namespace media_tests;
using test_support::tiny_rmi;

struct Folders {
    const char* name;
    bool chosen;            // ZEPO_MEDIA_DIR set to <tmp>/chosen
    const char* data_home;  // XDG_DATA_HOME; null: unset (HOME is <tmp>/user)
    const char* data_dirs;  // XDG_DATA_DIRS
    std::vector<const char*> has_file;  // folders (under <tmp>) holding the file
    const char* found;      // where it is found; null: nowhere
};

void PrintTo(const Folders& f, std::ostream* os) { *os << f.name; }

// In data_home and data_dirs, "/x" stands for <tmp>/x; "x" stays relative,
// and the test runs in <tmp>, so that a relative folder that is wrongly
// used would be found.
const Folders folder_cases[] = {
    {"ChosenFolderFirst", true, "/home", "/a:/b", {"chosen", "home/zepo/media"}, "chosen"},
    {"ChosenFolderAlone", true, "/home", "/a:/b", {"home/zepo/media", "a/zepo/media"}, nullptr},
    {"UserFolderBeforeSystemFolders", false, "/home", "/a:/b", {"home/zepo/media", "a/zepo/media"},
     "home/zepo/media"},
    {"UserFolderByDefault", false, nullptr, "/a:/b", {"user/.local/share/zepo/media", "a/zepo/media"},
     "user/.local/share/zepo/media"},
    {"RelativeUserFolderIgnored", false, "home", "/a:/b", {"home/zepo/media", "user/.local/share/zepo/media"},
     "user/.local/share/zepo/media"},
    {"SystemFoldersInTheirOrder", false, "/home", "/a:/b", {"b/zepo/media", "a/zepo/media"}, "a/zepo/media"},
    {"LastSystemFolder", false, "/home", "/a:/b", {"b/zepo/media"}, "b/zepo/media"},
    {"RelativeSystemFolderIgnored", false, "/home", "a:/b", {"a/zepo/media", "b/zepo/media"}, "b/zepo/media"},
    {"Nowhere", false, "/home", "/a:/b", {}, nullptr},
};

class MediaFolder : public ::testing::TestWithParam<Folders> {};

TEST_P(MediaFolder, FindsTheStoredFileByItsName) {
    const Folders& f = GetParam();
    QTemporaryDir tmp;
    const QDir root(tmp.path());
    const auto under_root = [&](const char* folders) {
        QStringList list = QString::fromUtf8(folders).split(QLatin1Char(':'));
        for (QString& folder : list)
            if (folder.startsWith(QLatin1Char('/'))) folder = root.path() + folder;
        return list.join(QLatin1Char(':'));
    };
    Environment env;
    if (f.chosen) env.set("ZEPO_MEDIA_DIR", root.filePath("chosen"));
    else env.unset("ZEPO_MEDIA_DIR");
    if (f.data_home) env.set("XDG_DATA_HOME", under_root(f.data_home));
    else env.unset("XDG_DATA_HOME");
    env.set("HOME", root.filePath("user"));
    env.set("XDG_DATA_DIRS", under_root(f.data_dirs));
    for (const char* folder : f.has_file) put_file(root.filePath(QString::fromUtf8(folder)) + '/' + kMorlaskFile, "x");
    const QString was = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root.path()));

    const QString found = find_media_file(kMorlaskPath);
    const QString found_path = QFileInfo(found).canonicalFilePath();
    QDir::setCurrent(was);
    if (!f.found) {
        EXPECT_EQ(found, QString());
    } else {
        EXPECT_EQ(found_path,
                  QFileInfo(root.filePath(QString::fromUtf8(f.found)) + '/' + kMorlaskFile).canonicalFilePath());
    }
}

INSTANTIATE_TEST_SUITE_P(Media, MediaFolder, ::testing::ValuesIn(folder_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- music files ---------------------------------------------------------------------

struct MusicFile {
    const char* name;
    std::function<void(const QString& path)> make;
    bool read;
};

void PrintTo(const MusicFile& m, std::ostream* os) { *os << m.name; }

const MusicFile music_files[] = {
    {"Small", [](const QString& p) { put_file(p, tiny_rmi()); }, true},
    {"AtTheCap", [](const QString& p) { put_sparse(p, kMaxMusicFile); }, true},
    {"OneByteOverTheCap", [](const QString& p) { put_sparse(p, kMaxMusicFile + 1); }, false},
    {"FortyGigabytes", [](const QString& p) { put_sparse(p, 40LL << 30); }, false},
    // Opening a pipe to read it would wait for a writer.
    {"Pipe", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }, false},
    {"Folder", [](const QString& p) { QDir().mkpath(p); }, false},
    {"Missing", [](const QString&) {}, false},
};

class MusicFileRead : public ::testing::TestWithParam<MusicFile> {};

TEST_P(MusicFileRead, WholeUpToTheCapElseNothing) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath("music.rmi");
    GetParam().make(path);
    const auto bytes = read_music_file(path);
    ASSERT_EQ(bytes.has_value(), GetParam().read);
    if (bytes) {
        EXPECT_EQ(bytes->size(), QFileInfo(path).size());
        EXPECT_TRUE(bytes->startsWith("RIFF") || bytes->startsWith("MThd"));
    }
}

INSTANTIATE_TEST_SUITE_P(Media, MusicFileRead, ::testing::ValuesIn(music_files),
                         [](const auto& info) { return std::string(info.param.name); });

// In view, a clip shows its cached picture within its rectangle, inside

}  // namespace
}  // namespace zepo::qt
