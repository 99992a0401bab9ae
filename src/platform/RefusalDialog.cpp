/*
 * Ignores the message and returns at once, with no window opened.
 */
#include "RefusalDialog.hpp"

void showRefusal(const std::string&) {}
