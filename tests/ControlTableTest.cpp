/*
 * Holds the README, the manual page and the game's input lookups to the one table that controls()
 * returns. Two small parsers turn the documents into rows of the same shape, which a shared helper
 * compares with the table field by field and in order. The remaining tests go the other way, from
 * each table row to the action its keys and buttons give, and check the hint line in full for
 * keyboard and pad.
 */
#include "ControlTable.hpp"
#include "Controls.hpp"
#include "Gamepad.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
std::string fileText(const std::string& relative) {
    // The path starts from the source directory compiled into the test, so the working directory
    // does not matter. A file that cannot be opened gives an empty text, which yields no rows.
    std::ifstream in(std::string(TRUDGEMOOR_SOURCE_DIR) + "/" + relative);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A docs' row of controls: the keys, the pad's input and what it does.
struct DocsRow {
    std::string keys, pad, does;
};

// The rows of the first table under the README's "## Controls".
std::vector<DocsRow> readmeRows() {
    std::vector<DocsRow> rows;
    bool inSection = false;
    int tableLine = 0;
    for (const std::string& line : lines(fileText("README.md"))) {
        // The space in the prefix keeps deeper headings out: "### Pad" does not match, so it
        // neither opens nor closes the section.
        if (line.rfind("## ", 0) == 0)
            inSection = line == "## Controls";
        if (!inSection)
            continue;
        // Text before the table is passed over; once a table line has been counted, the first line
        // without a leading bar ends the reading.
        if (line.rfind("|", 0) != 0) {
            if (tableLine > 0)
                break;
            continue;
        }
        if (tableLine++ < 2)
            continue; // the head and its rule
        std::vector<std::string> cells;
        // With the leading bar cut, "| Z | A | jump |" splits into "Z", "A" and "jump"; the
        // closing bar adds no fourth cell.
        std::istringstream in(line.substr(1));
        for (std::string cell; std::getline(in, cell, '|');)
            cells.push_back(trimmed(cell));
        // A short row is filled up with empty cells, so the indexing below stays in range and the
        // comparison reports the gap.
        cells.resize(3);
        rows.push_back({cells[0], cells[1], cells[2]});
    }
    return rows;
}

// The manual page's CONTROLS, each .TP item's tag and text, its roff undone.
std::vector<DocsRow> manualRows() {
    std::vector<DocsRow> rows;
    bool inSection = false;
    DocsRow* row = nullptr;
    for (std::string line : lines(fileText("packaging/trudgemoor.6"))) {
        // Each pass removes one backslash, so the search ends once none is left before a hyphen.
        for (std::size_t at; (at = line.find("\\-")) != std::string::npos;)
            line.erase(at, 1); // roff's minus, a hyphen here
        if (line.rfind(".SH", 0) == 0) {
            inSection = line == ".SH CONTROLS";
            row = nullptr;
            continue;
        }
        if (!inSection)
            continue;
        if (line == ".TP") {
            // Adding an element may move the earlier ones, so the pointer is taken anew for each
            // item and never kept across an addition.
            row = &rows.emplace_back();
            continue;
        }
        // A new paragraph ends the item; without this its text would be added to the last
        // control's description.
        if (line.rfind(".PP", 0) == 0) {
            row = nullptr;
            continue;
        }
        if (!row)
            continue;
        // Only the first bold line of an item is its tag. Once keys is filled, a later one falls
        // through and joins the description as it stands.
        if (row->keys.empty() && line.rfind(".B ", 0) == 0) {
            row->keys = line.substr(3);
            if (row->keys.size() >= 2 && row->keys.front() == '"')
                row->keys = row->keys.substr(1, row->keys.size() - 2);
            continue;
        }
        // Wrapped source lines are joined by one space, so the marker sought below is found even
        // when it was split at a space between two lines.
        row->does += (row->does.empty() ? "" : " ") + line;
    }
    // "does; on a gamepad: pad"
    for (DocsRow& each : rows) {
        const std::string marker = "; on a gamepad: ";
        const auto at = each.does.find(marker);
        if (at != std::string::npos) {
            // The pad's part is copied out before the erase cuts it and the marker from the
            // description. Without a marker, pad stays empty.
            each.pad = each.does.substr(at + marker.size());
            each.does.erase(at);
        }
    }
    return rows;
}

void expectRowsFollowTheTable(const std::vector<DocsRow>& rows) {
    const std::vector<Control>& table = controls();
    // A differing count leaves this helper at once, which keeps table[i] in range below.
    ASSERT_EQ(rows.size(), table.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(table[i].does);
        EXPECT_EQ(rows[i].keys, keysColumn(table[i]));
        EXPECT_EQ(rows[i].pad, table[i].padName);
        EXPECT_EQ(rows[i].does, table[i].does);
    }
}
} // namespace

TEST(ControlTable, TheReadmesTableOfControlsFollowsIt) {
    expectRowsFollowTheTable(readmeRows());
}

TEST(ControlTable, TheManualPagesControlsFollowIt) {
    expectRowsFollowTheTable(manualRows());
}

TEST(ControlTable, EveryKeyAndButtonAsksForItsOwnRowsAction) {
    for (const Control& row : controls()) {
        SCOPED_TRACE(row.does);
        for (const KeyChord& chord : row.keys) {
            // Zeroed first, so that no modifier is held except the Alt set from the chord.
            sf::Event::KeyEvent press{};
            press.code = chord.key;
            press.alt = chord.alt;
            EXPECT_EQ(actionOf(press), row.action) << chord.name;
            EXPECT_EQ(keyPlays(chord.key), row.play) << chord.name; // only play sends the hint away
            if (chord.alt) { // the key alone is not the chord
                press.alt = false;
                EXPECT_EQ(actionOf(press), std::nullopt) << chord.name;
            }
        }
        for (const unsigned button : row.padButtons) {
            EXPECT_EQ(actionOfButton(button), row.action);
            EXPECT_EQ(padButtonPlays(button), row.play);
        }
        // A play action is held in the key state each step; the others act once a press.
        KeyState keys;
        // A fresh key state is enough, as only whether the action has a place in it is asked, not
        // whether it is held.
        EXPECT_EQ(heldPlace(keys, row.action) != nullptr, row.play);
    }
    // Q and button 3 stand for input that no row claims, which must give no action.
    sf::Event::KeyEvent other{};
    other.code = sf::Keyboard::Q;
    EXPECT_EQ(actionOf(other), std::nullopt);
    EXPECT_EQ(actionOfButton(3), std::nullopt);
}

TEST(ControlTable, TheHintNamesEachActionOnceWithRowsAlikeTogether) {
    EXPECT_EQ(hintLine(false), u8"Left Right walk \u00b7 Z jump \u00b7 X attack \u00b7 P pause "
                               u8"\u00b7 F11 full screen \u00b7 M sound \u00b7 Esc quit");
    // With a pad the first four entries name its inputs, while full screen, sound and quit still
    // show their keys.
    EXPECT_EQ(hintLine(true), u8"Stick walk \u00b7 A jump \u00b7 X or B attack \u00b7 Start pause "
                              u8"\u00b7 F11 full screen \u00b7 M sound \u00b7 Esc quit");
}
