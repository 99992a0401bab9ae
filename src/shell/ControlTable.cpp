/*
 * Keeps the one table of controls and answers questions about it: which action a key press or a
 * pad button asks for, and how the controls read in the usage and in the hint. The lookups walk
 * the rows from the top and take the first match, so a key or button listed twice would go to the
 * earlier row. Row order also matters to the hint, which joins rows with the same words only when
 * they are neighbours.
 */
#include "ControlTable.hpp"

#include <algorithm>
#include <stdexcept>

// Built on the first call and kept until the process ends, so references to its rows stay valid.
const std::vector<Control>& controls() {
    using K = sf::Keyboard;
    // clang-format off
    static const std::vector<Control> table = {
        {Action::WalkLeft, true, {{K::Left, false, "Left"}}, "", {}, -1,
         "left stick or d-pad, left", "Stick", "walk", "walk left (not left of where you started)"},
        {Action::WalkRight, true, {{K::Right, false, "Right"}}, "", {}, 1,
         "left stick or d-pad, right", "Stick", "walk", "walk right"},
        {Action::Jump, true, {{K::Z, false, "Z"}}, "", {padButton::south}, 0,
         "south button (A)", "A", "jump", "jump"},
        {Action::Attack, true, {{K::X, false, "X"}}, "", {padButton::east, padButton::west}, 0,
         "east or west button (B or X)", "X or B", "attack", "attack"},
        {Action::Pause, false, {{K::P, false, "P"}}, "", {padButton::start}, 0,
         "Start", "Start", "pause", "pause, and go on"},
        {Action::FullScreen, false, {{K::F11, false, "F11"}, {K::Enter, true, "Alt+Enter"}}, "", {}, 0,
         "", "", "full screen", "full screen on the window's monitor, and back to the window"},
        {Action::Sound, false, {{K::M, false, "M"}}, "", {}, 0,
         "", "", "sound", "sound off, and on again"},
        {Action::Quit, false, {{K::Escape, false, "Esc"}}, "the window's close button", {}, 0,
         "", "", "quit", "quit"},
    };
    // clang-format on
    return table;
}

// Throws for an action with no row, so a new Action needs its row in the table before it is looked
// up here.
const Control& control(Action action) {
    for (const Control& row : controls())
        if (row.action == action)
            return row;
    throw std::logic_error("an action without a row in the table of controls");
}

// Alt is required where the chord asks for it but never forbidden: Enter alone gives no action,
// while Z gives Jump with or without Alt.
std::optional<Action> actionOf(const sf::Event::KeyEvent& key) {
    for (const Control& row : controls())
        for (const KeyChord& chord : row.keys)
            if (chord.key == key.code && (!chord.alt || key.alt))
                return row.action;
    return std::nullopt;
}

std::optional<Action> actionOfButton(unsigned button) {
    for (const Control& row : controls())
        for (const unsigned own : row.padButtons)
            if (own == button)
                return row.action;
    return std::nullopt;
}

std::string keysColumn(const Control& control) {
    std::string column;
    for (const KeyChord& chord : control.keys)
        column += (column.empty() ? "" : ", or ") + chord.name;
    if (!control.orElse.empty())
        column += ", or " + control.orElse;
    return column;
}

// Without a pad the line starts "Left Right walk · Z jump"; with one it starts "Stick walk · A
// jump", and full screen, which has no pad hint, still shows F11.
std::string hintLine(bool pad) {
    std::string line;
    const std::vector<Control>& table = controls();
    // The outer loop has no step of its own: the inner one moves the row on, at least once, since
    // a row always matches its own words.
    for (auto row = table.begin(); row != table.end();) {
        // The rows that say the same, each way of asking named once ("Stick" for both ways).
        std::vector<std::string> names;
        const std::string& words = row->hintWords;
        for (; row != table.end() && row->hintWords == words; ++row) {
            // Falls back on the first key, so every row must list at least one.
            const std::string& name =
                pad && !row->padHint.empty() ? row->padHint : row->keys.front().name;
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
        if (!line.empty())
            line += u8" \u00b7 ";
        for (const std::string& name : names)
            line += name + " ";
        line += words;
    }
    return line;
}
