#include "shell/qt/media_loader.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "shell/qt/media_notices.h"

namespace zepo::qt {

namespace {

using Entry = media::MediaModule* (*)(int version);
Entry linked_entry = nullptr;

}  // namespace

QStringList media_module_paths() {
    const QString exe_dir = QCoreApplication::instance()
                                ? QCoreApplication::applicationDirPath()
                                : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    const QString name = QStringLiteral(ZEPO_MEDIA_MODULE_NAME);
    return {exe_dir + QLatin1Char('/') + name,
            QDir::cleanPath(exe_dir + QStringLiteral("/../" ZEPO_LIBDIR "/zepo/") + name)};
}

void use_linked_media_module(Entry entry) { linked_entry = entry; }

namespace {

// The module, or why there is none, in one line: the error of the first
// place that has a module, else of the first place looked in.
media::MediaModule* load_module(QString& why) {
    if (linked_entry) return linked_entry(media::kMediaModuleVersion);
    bool found = false;
    for (const QString& path : media_module_paths()) {
        const bool here = QFileInfo::exists(path);
        const auto tell = [&](const QString& error) {
            if (why.isEmpty() || (here && !found)) why = error;
            found = found || here;
        };
        void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* error = dlerror();
            tell(error ? QString::fromLocal8Bit(error) : path);
            continue;
        }
        const auto entry = reinterpret_cast<Entry>(dlsym(library, "zepo_media_module"));
        if (media::MediaModule* m = entry ? entry(media::kMediaModuleVersion) : nullptr) return m;
        tell(QStringLiteral("%1 is not this game's media module").arg(path));
        dlclose(library);
    }
    return nullptr;
}

}  // namespace

media::MediaModule* media_module() {
    // Loaded once and kept: libgsf and FluidSynth are not made to be unloaded.
    static media::MediaModule* const module = [] {
        QString why;
        media::MediaModule* m = load_module(why);
        if (m) m->install_log_handlers();
        else tell_no_music(why);
        return m;
    }();
    return module;
}

}  // namespace zepo::qt
