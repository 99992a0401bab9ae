#include "SfmlMessages.hpp"

#include <SFML/System/Err.hpp>

#include <cstdlib>

SfmlMessagesKept::SfmlMessagesKept() : previous(sf::err().rdbuf(&kept)) {}

SfmlMessagesKept::~SfmlMessagesKept() {
    sf::err().rdbuf(previous);
}

bool memoryShort(std::size_t bytes) {
    // Volatile, so that the compiler cannot drop the pair and take the answer for granted.
    void* volatile room = std::malloc(bytes);
    const bool short_ = room == nullptr;
    std::free(room);
    return short_;
}
