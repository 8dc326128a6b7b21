// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/ArgumentList.h"

namespace orphanix {
namespace {

// What a command reads from the list: each option or operand (one after "--" as
// "operand " and the text), and after an option named in `withValue` its value, as
// "=value".
std::vector<std::string> Walk(std::vector<std::string> arguments,
                              const std::vector<std::string>& withValue = {"--kind"}) {
    ArgumentList list(std::move(arguments));
    std::vector<std::string> read;
    while (!list.AtEnd()) {
        const std::string argument = list.Take();
        read.push_back(list.OptionsEnded() ? "operand " + argument : argument);
        if (std::find(withValue.begin(), withValue.end(), argument) != withValue.end()) {
            read.push_back("=" + list.RequireValue(argument));
        }
    }
    return read;
}

TEST(ArgumentList, ValuesStandAttachedOrApart) {
    using Read = std::vector<std::string>;
    EXPECT_EQ(Walk({"--kind", "rpp", "F"}), (Read{"--kind", "=rpp", "F"}));
    EXPECT_EQ(Walk({"--kind=rpp", "F"}), (Read{"--kind", "=rpp", "F"}));
    EXPECT_EQ(Walk({"--kind=a=b"}), (Read{"--kind", "=a=b"}));
    EXPECT_EQ(Walk({"--kind="}), (Read{"--kind", "="}));
    // A value apart is taken as it is, whatever it begins with.
    EXPECT_EQ(Walk({"--kind", "-5", "--kind", "--"}), (Read{"--kind", "=-5", "--kind", "=--"}));
    // Only a long option has a value attached.
    EXPECT_EQ(Walk({"a=b", "-x=1"}), (Read{"a=b", "-x=1"}));
}

TEST(ArgumentList, DoubleDashEndsTheOptions) {
    using Read = std::vector<std::string>;
    EXPECT_EQ(Walk({"--all", "--", "--kind=x", "-F", "--", "G"}),
              (Read{"--all", "operand --kind=x", "operand -F", "operand --", "operand G"}));
    EXPECT_EQ(Walk({"--"}), Read{});
    EXPECT_EQ(Walk({"--kind", "rpp", "--"}), (Read{"--kind", "=rpp"}));
}

TEST(ArgumentList, OptionWithoutValueRefusesAnAttachedOne) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--all=yes"}, std::vector<std::string>{"--all=yes", "F"}}) {
        ArgumentList list(arguments);
        EXPECT_EQ(list.Take(), "--all");
        EXPECT_FALSE(list.AtEnd());
        try {
            list.Take();
            ADD_FAILURE() << "no usage error";
        } catch (const UsageError& error) {
            EXPECT_EQ(error.text, "--all takes no value");
        }
    }
    ArgumentList missing({"--kind"});
    EXPECT_EQ(missing.Take(), "--kind");
    EXPECT_THROW(missing.RequireValue("--kind"), UsageError);
}

}  // namespace
}  // namespace orphanix
