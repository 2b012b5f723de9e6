/*
 * Quiets the log output of FluidSynth, ALSA, JACK and GLib-based libraries.
 * install_library_log_handlers sends FluidSynth's levels and ALSA's and JACK's error hooks to
 * functions that do nothing, and routes selected GLib domains through glib_log. glib_log forwards
 * to GLib's default handler unless a DamagedInputExpected is alive on the calling thread.
 */
#include "shell/media/library_logs.h"

#include <dlfcn.h>
#include <fluidsynth.h>
#include <glib.h>

#include <mutex>

namespace zepo::media {

namespace {

// Thread-local, so a guard on one thread never mutes messages logged on another.
thread_local bool damaged_input_expected = false;

void glib_log(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
    if (!damaged_input_expected) g_log_default_handler(domain, level, message, nullptr);
}

void no_fluid_log(int, const char*, void*) {}
void no_alsa_log(const char*, int, const char*, int, const char*, ...) {}
void no_jack_log(const char*) {}

}  // namespace

void install_library_log_handlers() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) fluid_set_log_function(level, no_fluid_log, nullptr);
        // ALSA and JACK come with FluidSynth, loaded already; the module links neither itself.
        if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD)) {
            using Set = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
            // Looked up at run time, so the module needs no link to ALSA; with RTLD_NOLOAD, dlopen
            // returns null and nothing is set when the library is not already loaded.
            if (auto set = reinterpret_cast<Set>(dlsym(alsa, "snd_lib_error_set_handler"))) set(no_alsa_log);
            // Releases only the reference this dlopen took; the library was loaded before, so it
            // stays mapped.
            dlclose(alsa);
        }
        if (void* jack = dlopen("libjack.so.0", RTLD_LAZY | RTLD_NOLOAD)) {
            using Set = void (*)(void (*)(const char*));
            for (const char* name : {"jack_set_error_function", "jack_set_info_function"})
                if (auto set = reinterpret_cast<Set>(dlsym(jack, name))) set(no_jack_log);
            dlclose(jack);
        }
        // libinstpatch's assertions (a damaged sound font) come without a
        // log domain, as some of libgsf's do.
        const auto levels = GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE);
        // Null covers messages logged without a domain.
        for (const char* domain : {static_cast<const char*>(nullptr), "libgsf", "libgsf:msole", "libInstPatch", "GLib",
                                   "GLib-GObject"})
            g_log_set_handler(domain, levels, glib_log, nullptr);
    });
}

// Saves the earlier flag rather than assuming false, so nested guards restore the outer state when
// they end.
DamagedInputExpected::DamagedInputExpected() : was_(damaged_input_expected) { damaged_input_expected = true; }
DamagedInputExpected::~DamagedInputExpected() { damaged_input_expected = was_; }

}  // namespace zepo::media
