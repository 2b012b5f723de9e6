#pragma once
// What the media module's libraries say on standard error. FluidSynth, ALSA
// and JACK complain in many lines about a machine without sound, GLib's
// libraries (libgsf, libinstpatch) about damaged files; the player is told
// once, in the game's own line, instead. Their handlers are process-wide
// state, set here only, once, when the module is loaded.
namespace zepo::media {

void install_library_log_handlers();

// While one lives on a thread, what GLib's libraries say on that thread is
// dropped: a damaged clip object or sound font is silence, not news. Their
// messages on other threads, or at other times, pass on.
class DamagedInputExpected {
public:
    DamagedInputExpected();
    ~DamagedInputExpected();
    DamagedInputExpected(const DamagedInputExpected&) = delete;
    DamagedInputExpected& operator=(const DamagedInputExpected&) = delete;

private:
    bool was_;
};

}  // namespace zepo::media
