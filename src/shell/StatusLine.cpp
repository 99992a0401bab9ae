/*
 * Free functions build both strings without a font or window; StatusLine puts the status one in
 * its text, which draws nothing until setFont has run.
 */
#include "StatusLine.hpp"

#include "Lettering.hpp"
#include "Scene.hpp"

#include <locale>
#include <sstream>

namespace {
// The classic locale whatever the user's is: a point for decimals and no digit grouping.
std::ostringstream classicStream() {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    return out;
}

int wholeSeconds(sf::Time time) {
    // Cuts the fraction off: 59.9 s shows as 59.
    return static_cast<int>(time.asSeconds());
}
} // namespace

std::string statusString(int leftSand, double leakage, sf::Time sinceStart) {
    const double sand = static_cast<double>(leftSand) / scene::fullBag * 100.0;
    // Leakage is a fraction: 0.25 leaves a health of 75.
    const double health = 100.0 - leakage * 100.0;
    std::ostringstream out = classicStream();
    // Default precision, six significant digits: a third of the sand reads 33.3333%.
    out << "Sand: " << sand << "%\nBag health: " << health
        << "%\nTime: " << wholeSeconds(sinceStart);
    return out.str();
}

std::string finishString(sf::Time sinceStart) {
    std::ostringstream out = classicStream();
    out << "You reached the finish in " << wholeSeconds(sinceStart) << " s";
    return out.str();
}

void StatusLine::setFont(const sf::Font& font) {
    // The text keeps a pointer to the font, which must outlive it.
    text.setFont(font);
    text.setCharacterSize(lettering::status);
    text.setFillColor(sf::Color::Black);
    text.setPosition(10.f, 10.f);
}

void StatusLine::update(int leftSand, double leakage, sf::Time sinceStart) {
    text.setString(statusString(leftSand, leakage, sinceStart));
}
