// zepo-scenario FILE... — plays scenario files against the whole game on a
// virtual clock. Exit status: 0 all passed, 1 an expectation failed,
// 2 a malformed scenario.
#include <fstream>
#include <iostream>
#include <sstream>

#include "scenes/catalog.h"
#include "shell/headless/scenario.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: zepo-scenario FILE...\n";
        return 2;
    }
    int worst = 0, passed = 0, failed = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::cerr << argv[i] << ": cannot be read\n";
            worst = std::max(worst, 2);
            ++failed;
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        zepo::headless::Scenario scenario(zepo::scenes::catalog(), zepo::scenes::kStartScene);
        const int outcome = int(scenario.run(argv[i], text.str(), std::cerr));
        worst = std::max(worst, outcome);
        (outcome == 0 ? passed : failed)++;
    }
    std::cout << passed << " passed, " << failed << " failed\n";
    return worst;
}
