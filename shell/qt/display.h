#pragma once
// The application object, or a plain word to the player when there is no
// display: Qt would abort with advice to reinstall.
#include <QApplication>
#include <memory>

namespace zepo::qt {

// Constructs the application; when no platform can open windows here, prints
// one line on standard error and ends the program with status 1.
std::unique_ptr<QApplication> application_or_exit(int& argc, char** argv);

// The name, version and desktop id under which the desktop shows the game.
void name_application();

}  // namespace zepo::qt
