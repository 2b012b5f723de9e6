// zepo-scenario FILE... — plays scenario files against the whole game on a
// virtual clock. Exit status: 0 all passed, 1 an expectation failed,
// 2 a malformed scenario.
#include "scenes/catalog.h"
#include "shell/headless/scenario.h"

int main(int argc, char** argv) {
    return zepo::headless::scenario_main(argc, argv, zepo::scenes::catalog(), zepo::scenes::kStartScene);
}
