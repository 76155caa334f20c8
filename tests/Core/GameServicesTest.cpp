#include "GameServices.h"

#include "CGame.h"
#include "Commands/LogicCommands.h"
#include "Logic/CLogic.h"
#include "Utils/CSingletonCleaner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The game's services are made in the order the root lists them, whatever else their making brings along, and the
// program's end cleans every singleton up in exactly the reverse of the order they were made in.
TEST(GameServicesTest, BuildsInTheListedOrderAndTearsDownInReverse)
{
    std::vector<std::string> made, cleaned;
    {
        CSingletonCleaner cleaner;
        CLogic::msRegisterCommands = &RegisterLogicCommands;
        GameServices::Build();
        ASSERT_NE(CGame::GetSingleton()->GetRenderWindow(), nullptr);
        // Building again builds nothing more.
        const size_t count = cleaner.Names().size();
        GameServices::Build();
        EXPECT_EQ(cleaner.Names().size(), count);
        made = cleaner.Names();
        cleaner.mCleaning = [&cleaned](const std::string& name) { cleaned.push_back(name); };
    }

    std::vector<std::string> listed, madeOfListed;
    for (const GameServices::SService& service : GameServices::List())
        listed.push_back(service.mName);
    for (const std::string& name : made)
        if (std::find(listed.begin(), listed.end(), name) != listed.end())
            madeOfListed.push_back(name);
    EXPECT_EQ(madeOfListed, listed);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.front(), "CGame") << "the loop goes last, after everything that draws into its window";

    EXPECT_EQ(cleaned, std::vector<std::string>(made.rbegin(), made.rend()));
}
