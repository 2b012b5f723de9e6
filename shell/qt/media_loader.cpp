#include "shell/qt/media_loader.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

media::MediaModule* media_module() {
    // Loaded once and kept: libgsf and FluidSynth are not made to be unloaded.
    static media::MediaModule* const module = []() -> media::MediaModule* {
        if (linked_entry) return linked_entry(media::kMediaModuleVersion);
        for (const QString& path : media_module_paths()) {
            void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
            if (!library) continue;
            const auto entry = reinterpret_cast<Entry>(dlsym(library, "zepo_media_module"));
            if (media::MediaModule* m = entry ? entry(media::kMediaModuleVersion) : nullptr) return m;
            dlclose(library);
        }
        return nullptr;
    }();
    return module;
}

}  // namespace zepo::qt
