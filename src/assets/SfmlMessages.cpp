/*
 * Redirects sf::err() while an object lives; nested ones must end innermost first.
 */
#include "SfmlMessages.hpp"

#include <SFML/System/Err.hpp>

SfmlMessagesKept::SfmlMessagesKept() : previous(sf::err().rdbuf(&kept)) {}

SfmlMessagesKept::~SfmlMessagesKept() {
    sf::err().rdbuf(previous);
}
