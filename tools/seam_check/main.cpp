// seam_check ROOT: fails (exit 1) when a file of the source tree ROOT crosses
// the platform seam or a scene folder includes another (seam_rules.h).
#include <iostream>

#include "tools/seam_check/seam_rules.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: seam_check SOURCE_DIR\n";
        return 2;
    }
    return seam::RunCheck(argv[1], std::cout);
}
