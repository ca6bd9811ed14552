#include "cli/cli.h"
#include "platform/oslayer.h"

#include <iostream>

int main(int argc, char** argv)
{
    // Arguments as UTF-8 and output bytes as written, on every system.
    qrvn::core::os::useBinaryStandardStreams();
    return qrvn::cli::run(qrvn::core::os::commandLineArguments(argc, argv), std::cout, std::cerr);
}
