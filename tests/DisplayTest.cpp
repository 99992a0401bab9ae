#include "Display.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {
// Sets or unsets DISPLAY for one scope.
class DisplayVariable {
  public:
    explicit DisplayVariable(const char* value) {
        if (const char* old = std::getenv("DISPLAY"))
            previous = old;
        if (value)
            setenv("DISPLAY", value, 1);
        else
            unsetenv("DISPLAY");
    }
    ~DisplayVariable() {
        if (previous)
            setenv("DISPLAY", previous->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

  private:
    std::optional<std::string> previous;
};
} // namespace

TEST(RequireDisplay, WithoutADisplayItSaysSoInsteadOfAborting) {
    const struct {
        const char* display;
        const char* message;
    } cases[] = {
        {nullptr, "no X display: DISPLAY is not set; the game needs a graphical desktop"},
        {"", "no X display: DISPLAY is not set; the game needs a graphical desktop"},
        {":9999", "cannot open the X display \":9999\"; the game needs a graphical desktop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display ? c.display : "(unset)");
        DisplayVariable display(c.display);
        try {
            requireDisplay();
            ADD_FAILURE() << "no error";
        } catch (const NoDisplayError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(RequireDisplay, TheDisplayTheTestsRunOnIsAccepted) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    EXPECT_NO_THROW(requireDisplay());
}
