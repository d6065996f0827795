// Runs a range of seeded random sequences (see RandomSequence.h).
//
//   QUIL_RANDOM_SEED   first seed (default 1)
//   QUIL_RANDOM_COUNT  number of sequences (default: the build's, a count that keeps CTest short)
//   QUIL_RANDOM_STEPS  steps per sequence (default 60)
//   QUIL_RANDOM_TRACE  1: write each step as it runs (for replaying one seed)
// The first seed and the count may also be given as arguments: random_sequence_tests [first-seed [count]].

#include "RandomSequence.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

#ifndef QUIL_RANDOM_DEFAULT_COUNT
#define QUIL_RANDOM_DEFAULT_COUNT 1000
#endif

namespace
{

uint64_t g_firstSeed = 1;
uint64_t g_count = QUIL_RANDOM_DEFAULT_COUNT;
int g_steps = 60;
bool g_trace = false;

uint64_t FromEnvironment(const char* name, uint64_t fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

struct FailureClass
{
    uint64_t firstSeed = 0;
    uint64_t count = 0;
};

TEST(RandomSequences, KeepTheModelFiniteAndTheDocumentClean)
{
    std::map<std::string, FailureClass> classes;
    long stepsWithDimensions = 0;
    long dimensionsSeen = 0;
    const auto start = std::chrono::steady_clock::now();
    for (uint64_t seed = g_firstSeed; seed < g_firstSeed + g_count; ++seed)
    {
        const randomtest::SequenceResult result = randomtest::RunSequence(seed, g_steps, g_trace);
        stepsWithDimensions += result.stepsWithDimensions;
        dimensionsSeen += result.dimensionsSeen;
        if (result.passed)
        {
            continue;
        }
        // One line per failed sequence as it happens, for the long-run script.
        std::cout << "failed seed " << seed << " check '" << result.failureClass << "': " << result.failure
                  << std::endl;
        FailureClass& failureClass = classes[result.failureClass];
        if (failureClass.count++ == 0)
        {
            failureClass.firstSeed = seed;
            ADD_FAILURE() << "seed " << seed << ": " << result.failure
                          << "\nreplay: QUIL_RANDOM_SEED=" << seed
                          << " QUIL_RANDOM_COUNT=1 QUIL_RANDOM_STEPS=" << g_steps << "\nsteps:\n"
                          << result.steps;
        }
        else
        {
            ADD_FAILURE() << "seed " << seed << ": " << result.failure;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "random sequences: seeds " << g_firstSeed << " to " << g_firstSeed + g_count - 1 << ", "
              << g_steps << " steps each, " << seconds << " s; " << stepsWithDimensions
              << " steps ended with temporary dimensions in the document (" << dimensionsSeen << " in all)\n";
    for (const auto& [name, failureClass] : classes)
    {
        std::cout << "  failed check '" << name << "': " << failureClass.count << " sequences, first seed "
                  << failureClass.firstSeed << "\n";
    }
}

// A seed gives the same steps and the same outcome each time it runs.
TEST(RandomSequences, ASeedReplaysItsSteps)
{
    for (uint64_t seed : {g_firstSeed, g_firstSeed + 1})
    {
        const randomtest::SequenceResult first = randomtest::RunSequence(seed, g_steps, false);
        const randomtest::SequenceResult again = randomtest::RunSequence(seed, g_steps, false);
        EXPECT_EQ(first.steps, again.steps) << "seed " << seed;
        EXPECT_EQ(first.passed, again.passed) << "seed " << seed;
        EXPECT_EQ(first.failure, again.failure) << "seed " << seed;
        EXPECT_EQ(first.stepsWithDimensions, again.stepsWithDimensions) << "seed " << seed;
    }
}

// The checks see an element that went to infinity, at the step it went there.
TEST(RandomSequences, ChecksCatchAnElementMovedToInfinity)
{
    const randomtest::SequenceResult result = randomtest::RunSequence(g_firstSeed, 10, false, 3);
    EXPECT_FALSE(result.passed);
    EXPECT_EQ("element not finite", result.failureClass);
    EXPECT_NE(std::string::npos, result.steps.find("[3] planted:")) << result.steps;
    EXPECT_NE(std::string::npos, result.steps.find("[3] check failed:")) << result.steps;
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    g_firstSeed = FromEnvironment("QUIL_RANDOM_SEED", g_firstSeed);
    g_count = FromEnvironment("QUIL_RANDOM_COUNT", g_count);
    g_steps = static_cast<int>(FromEnvironment("QUIL_RANDOM_STEPS", static_cast<uint64_t>(g_steps)));
    g_trace = FromEnvironment("QUIL_RANDOM_TRACE", 0) != 0;
    if (argc > 1)
    {
        g_firstSeed = std::strtoull(argv[1], nullptr, 10);
    }
    if (argc > 2)
    {
        g_count = std::strtoull(argv[2], nullptr, 10);
    }
    randomtest::InstallCrashReport();
    return RUN_ALL_TESTS();
}
