#pragma once
// Why the jukebox is silent, told to the player on standard error: one
// line each, once, whichever thread finds it.
#include <QString>

namespace zepo::qt {

// "zepo: no music: <why>".
void tell_no_music(const QString& why);

}  // namespace zepo::qt
