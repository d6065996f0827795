#pragma once
// Seeded random event sequences against a temporary-dimension manager hooked into a random plan the way a
// host hooks it. Each sequence builds its plan, runs random user, tool and host steps (single steps, and
// runs of them as a user editing a dimension or a tool placing its points make them) and, after every step,
// checks what must hold whatever the steps were:
//   - every coordinate of the model elements and of the drive object is finite and within 1e9 world units
//     of the origin; every temporary dimension stands in a view the document holds, and its value, text
//     frame, references and grip positions are finite;
//   - a typed value that is not a number reaches no client and leaves the editor as it is;
//   - every dimension the drive object lists is one the document still holds (compared by address only);
//   - once the manager has cleared (Clear, ClearTemporaryDimensions, a selection it drops, the UI-view
//     event 7, no drive object at all) the document holds no temporary dimension; after Clear, a
//     selection it drops and the UI-view event 7 the manager holds no drive object;
//   - the manager unhooks without a warning, its editors go with it, and once it is gone nothing answers
//     the host's events.
// The tool's own inputs stay finite; only typed values are hostile.

#include <cstdint>
#include <string>

namespace randomtest
{

// A small deterministic generator (the same numbers for a seed with every standard library).
class Random
{
public:
    explicit Random(uint64_t seed);
    uint64_t Next();
    // An integer in [lo, hi].
    int Int(int lo, int hi);
    // A real in [lo, hi).
    double Real(double lo, double hi);
    bool Chance(double probability);

private:
    uint64_t m_state;
};

struct SequenceResult
{
    bool passed = true;
    // The check that failed, with its details.
    std::string failure;
    // A short name of the failed check, the same for every failure of that kind.
    std::string failureClass;
    // One line per step run, the failing one last.
    std::string steps;
    // How much the sequence exercised: steps after which the document held temporary dimensions, and the sum
    // of their numbers over all steps.
    int stepsWithDimensions = 0;
    int dimensionsSeen = 0;
};

// Runs the sequence of that seed with that many steps. With `trace`, the steps and what the document holds
// after each are written to the standard error as they run (for replaying one seed). With `plantAtStep`,
// an element of the plan is moved to infinity behind the module's back after that step (to show that the
// checks see it).
SequenceResult RunSequence(uint64_t seed, int stepCount, bool trace, int plantAtStep = 0);

// Makes a sanitizer report or a fatal signal write the seed and the steps of the sequence that runs.
void InstallCrashReport();
// Writes them now (to the standard error).
void WriteCrashContext();
std::string& CrashContext();

} // namespace randomtest
