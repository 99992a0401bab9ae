/*
 * Writes and flushes standard output first, then standard error.
 */
#include "CommandLineOutput.hpp"

#include <iostream>

void writeCommandLineAnswer(const std::string& out, const std::string& err) {
    std::cout << out << std::flush;
    std::cerr << err << std::flush;
}
