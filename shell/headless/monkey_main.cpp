// zepo-monkey — seeded random play of the whole game on the headless host.
#include "scenes/catalog.h"
#include "shell/headless/monkey.h"

int main(int argc, char** argv) {
    return zepo::headless::monkey_main(argc, argv, zepo::scenes::catalog(), zepo::scenes::kStartScene);
}
