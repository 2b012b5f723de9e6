// zepo-painter OUTDIR          paint every picture into OUTDIR/<id>.bmp
// zepo-painter --check DIR     repaint in memory and compare with DIR/<id>.bmp
// zepo-painter --preview DIR   write DIR/<id>.png enlarged, for looking at
// zepo-painter --hicolor DIR NAME   write DIR/<n>x<n>/apps/NAME.png, the desktop's icons
// The program icon, DIR/program_icon.ico, and the media clips' objects,
// DIR/<id>.ole, are written and checked with the pictures.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <exception>
#include <optional>

#include "canvas.h"
#include "clip_object.h"
#include "icon.h"
#include "registry.h"

using namespace zepo;
using namespace zepo::painter;

namespace {

// One stderr stream, made on first use, carries every report.
QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

// Each picture pixel becomes a 6 by 6 block, kept hard-edged by the fast transformation.
constexpr int preview_scale = 6;

// Paints a catalogue picture, checking it against the catalogue's size.
// Reports and returns nothing when it cannot.
std::optional<QImage> paint(const Picture& picture) {
    // A picture with no registered painting is reported and gives nothing, so the callers go on
    // with the other pictures.
    const Painting* painting = painting_of(picture);
    if (!painting) {
        err() << picture.id << ": no paint function\n";
        return std::nullopt;
    }
    QImage image = painting->paint();
    // The painted size must match the catalogue exactly; a mismatch is reported with both sizes
    // and nothing is written or compared.
    if (image.width() != picture.width || image.height() != picture.height) {
        err() << picture.id << ": painted " << image.width() << " x " << image.height()
              << ", catalogue says " << picture.width << " x " << picture.height << "\n";
        return std::nullopt;
    }
    return image;
}

bool write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write counts as a failure, just as a failed open does.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        err() << path << ": cannot write\n";
        return false;
    }
    return true;
}

QString bmp_path(const QDir& dir, const Picture& picture) {
    return dir.filePath(QString::fromUtf8(picture.id) + QStringLiteral(".bmp"));
}

QString icon_path(const QDir& dir) {
    return dir.filePath(QString::fromUtf8(pictures::program_icon.id) + QStringLiteral(".ico"));
}

bool check_icon(const QDir& dir) {
    const QString path = icon_path(dir);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err() << path << ": missing\n";
        return false;
    }
    // Compared byte for byte with a fresh encoding, so any change in the painting or the encoding
    // is caught.
    if (file.readAll() == paint_program_icon()) return true;
    err() << path << ": differs from the painting\n";
    return false;
}

constexpr int icon_preview_scale = 8;

bool preview_icon(const QDir& dir) {
    bool ok = true;
    for (const QImage& image : program_icon_images()) {
        // One file per image, named by its width: for the 32 and 16 pixel images, <id>_32.png and
        // <id>_16.png.
        const QString path = dir.filePath(QStringLiteral("%1_%2.png")
                                              .arg(QString::fromUtf8(pictures::program_icon.id))
                                              .arg(image.width()));
        // The `&& ok` comes last so that an earlier failure never skips a later save.
        ok = image.scaled(image.size() * icon_preview_scale, Qt::IgnoreAspectRatio,
                          Qt::FastTransformation)
                 .save(path) &&
             ok;
    }
    return ok;
}

int write_hicolor(const QDir& dir, const QString& name) {
    bool ok = true;
    for (int size : themed_icon_sizes) {
        // For size 48 this is 48x48/apps; mkpath creates the folders it needs.
        const QString sub = QStringLiteral("%1x%1/apps").arg(size);
        ok = dir.mkpath(sub) && themed_icon(size).save(dir.filePath(sub + QLatin1Char('/') + name + QStringLiteral(".png"))) && ok;
    }
    // Exit code 1 for a failed write, kept apart from 2 for bad usage.
    return ok ? 0 : 1;
}

QString ole_path(const QDir& dir, const ClipObject& clip) {
    return dir.filePath(QString::fromUtf8(clip.object->id) + QStringLiteral(".ole"));
}

bool check_clip_object(const QDir& dir, const ClipObject& clip) {
    const QString path = ole_path(dir, clip);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err() << path << ": missing\n";
        return false;
    }
    if (file.readAll() == encode_clip_object(clip)) return true;
    err() << path << ": differs from the painting\n";
    return false;
}

int write_all(const QDir& dir) {
    // The output folder is created here; if that fails the run is marked failed, but painting
    // still goes on.
    bool ok = dir.mkpath(QStringLiteral("."));
    for (const Picture* picture : pictures::all) {
        const auto image = paint(*picture);
        // A picture that cannot be painted or written marks the run failed without stopping the
        // rest.
        ok = image && write_file(bmp_path(dir, *picture), encode_bmp(*image)) && ok;
    }
    ok = write_file(icon_path(dir), paint_program_icon()) && ok;
    for (const ClipObject& clip : clip_objects())
        ok = write_file(ole_path(dir, clip), encode_clip_object(clip)) && ok;
    return ok ? 0 : 1;
}

// One line per difference; true when there was none.
bool check_one(const QDir& dir, const Picture& picture) {
    const auto image = paint(picture);
    if (!image) return false;
    const QString path = bmp_path(dir, picture);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err() << path << ": missing\n";
        return false;
    }
    const QByteArray stored = file.readAll();
    const QByteArray painted = encode_bmp(*image);
    if (stored == painted) return true;

    // Reading the stored header tells a file of the wrong kind or size apart from one whose pixels
    // changed.
    const auto size = bmp_size(stored);
    if (!size) {
        err() << path << ": not a BMP file\n";
    } else if (size->width() != picture.width || size->height() != picture.height) {
        err() << path << ": " << size->width() << " x " << size->height() << ", catalogue says "
              << picture.width << " x " << picture.height << "\n";
    } else {
        // Stops at the first mismatch, or at the shorter length when one file is a prefix of the
        // other.
        qsizetype first = 0;
        while (first < stored.size() && first < painted.size() && stored[first] == painted[first])
            ++first;
        // Bytes past the shorter file all count as differing: 12 stored against 10 painted,
        // mismatching at offsets 4 and 7, gives 2 + 2 = 4, first at 4.
        qsizetype differing = std::abs(stored.size() - painted.size());
        for (qsizetype i = first; i < std::min(stored.size(), painted.size()); ++i)
            differing += stored[i] != painted[i];
        err() << path << ": " << differing << " bytes differ from the painting, the first at offset "
              << first << "\n";
    }
    return false;
}

int check_all(const QDir& dir) {
    bool ok = true;
    // Checking goes on after a failure, so one run reports every difference.
    for (const Picture* picture : pictures::all) ok = check_one(dir, *picture) && ok;
    ok = check_icon(dir) && ok;
    for (const ClipObject& clip : clip_objects()) ok = check_clip_object(dir, clip) && ok;
    return ok ? 0 : 1;
}

int preview_all(const QDir& dir) {
    bool ok = dir.mkpath(QStringLiteral("."));
    for (const Picture* picture : pictures::all) {
        const auto image = paint(*picture);
        const QString path = dir.filePath(QString::fromUtf8(picture->id) + QStringLiteral(".png"));
        ok = image &&
             image->scaled(image->size() * preview_scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                 .save(path) &&
             ok;
    }
    ok = preview_icon(dir) && ok;
    for (const ClipObject& clip : clip_objects()) {
        // The clip's picture is previewed under its object's id.
        const QImage image = clip.picture();
        const QString path = dir.filePath(QString::fromUtf8(clip.object->id) + QStringLiteral(".png"));
        ok = image.scaled(image.size() * preview_scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                 .save(path) &&
             ok;
    }
    return ok ? 0 : 1;
}

// Also printed to stdout for --help or -h, where it is not an error.
constexpr char kUsage[] = "usage: zepo-painter OUTDIR | --check DIR | --preview DIR | --hicolor DIR NAME\n";

int usage() {
    err() << kUsage;
    // Exit code 2 marks bad usage, apart from 1 for failed painting or checking.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Painting needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // The program's own name is dropped.
    const QStringList args = app.arguments().mid(1);
    if (args == QStringList{QStringLiteral("--help")} || args == QStringList{QStringLiteral("-h")}) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    try {
        // A single argument not starting with '-' is the output folder; any other shape of
        // arguments falls through to the usage message.
        if (args.size() == 1 && !args[0].startsWith(QLatin1Char('-'))) return write_all(QDir(args[0]));
        if (args.size() == 2 && args[0] == QStringLiteral("--check")) return check_all(QDir(args[1]));
        if (args.size() == 2 && args[0] == QStringLiteral("--preview")) return preview_all(QDir(args[1]));
        if (args.size() == 3 && args[0] == QStringLiteral("--hicolor")) return write_hicolor(QDir(args[1]), args[2]);
    } catch (const std::exception& e) {
        err() << "zepo-painter: " << e.what() << "\n";
        return 2;
    }
    return usage();
}
