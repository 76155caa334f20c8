/*
 * Checks that singletons are built on first request and cleaned up when the cleaner's scope ends:
 * each instance appends its name to a shared list, whose order and repeats the tests compare.
 */
#include "TestSupport.h"
#include "Utils/CSingleton.h"

#include <string>
#include <vector>

namespace {

// Nothing here empties the list, so the exact comparisons need it empty when their test starts.
std::vector<std::string> gCleaned;

// Each N is a separate type with its own instance and count.
template <int N> struct Named : CSingleton<Named<N>>
{
    static inline int built = 0;
    Named() { ++built; }
    void Cleanup() override
    {
        std::string name(1, 'S');
        name += std::to_string(N);
        gCleaned.push_back(name);
    }
};

} // namespace

TEST(CSingletonTest, GetSingletonBuildsOnceAndCleanupRunsNewestFirst)
{
    // Capture starts first because the cleaner's constructor already writes to stderr.
    testing::internal::CaptureStderr();
    {
        CSingletonCleaner cleaner;
        Named<1>* a = Named<1>::GetSingleton();
        EXPECT_EQ(a, Named<1>::GetSingleton());
        EXPECT_EQ(Named<1>::built, 1);
        Named<2>::GetSingleton();
        Named<3>::GetSingleton();
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gCleaned, (std::vector<std::string>{"S3", "S2", "S1"}));
    EXPECT_EQ(err, "CSingletonCleaner::CSingletonCleaner()\nCSingletonCleaner::~CSingletonCleaner()\n");
    // Nothing is deleted: the instance stays reachable after the clean-up.
    EXPECT_NE(Named<1>::msSingleton, nullptr);
}

TEST(CSingletonTest, ObjectRegisteredTwiceIsCleanedTwice)
{
    {
        CSingletonCleaner cleaner;
        Named<4>* s = Named<4>::GetSingleton();
        // GetSingleton has already registered the object, so this second entry makes one clean-up
        // record S4 twice.
        cleaner.Register(s);
    }
    EXPECT_EQ(gCleaned, (std::vector<std::string>{"S4", "S4"}));
}

TEST(CSingletonDeathTest, SecondConstructionAsserts)
{
    EXPECT_DEATH(
        {
            CSingletonCleaner cleaner;
            Named<5>::GetSingleton();
            new Named<5>;
        },
        "msSingleton");
}
