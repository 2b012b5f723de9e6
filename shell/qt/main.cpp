// zepo — the game on the desktop.
#include "shell/qt/program_start.h"

int main(int argc, char** argv) {
    const auto app = zepo::qt::start_process(argc, argv);
    zepo::qt::Game game;
    game.start();
    return game.run();
}
