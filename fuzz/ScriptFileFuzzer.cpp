// Fuzzes the example host's script file against a shipped scene: the parser either refuses the input with
// its own error or gives steps that name only what the scene holds, with finite numbers; short scripts are
// then run by the example host (its output dropped), and the scene closes as the host closes it.

#include "ExampleHost.h"
#include "ExampleSceneLoader.h"
#include "ExampleScript.h"
#include "FuzzInputFile.h"

#include "platform/testing/Scene.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <streambuf>

#ifndef QUIL_FUZZ_SCRIPT_SCENE
#error "QUIL_FUZZ_SCRIPT_SCENE names the scene file the scripts run on"
#endif

namespace
{

// Scripts up to this many steps are run, not only parsed.
constexpr std::size_t kRunSteps = 64;

class NullBuffer final : public std::streambuf
{
protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

[[noreturn]] void Broken(const char* what, const ExampleStep& step)
{
    std::fprintf(stderr, "script file: %s (line %d: %s)\n", what, step.line, step.text.c_str());
    std::abort();
}

void CheckStep(const ExampleStep& step, const ExampleScene& scene)
{
    for (const std::string& name : step.names)
    {
        if (step.kind == ExampleStep::Select && scene.elements.count(name) == 0)
        {
            Broken("a selection of an unknown element", step);
        }
    }
    if (!step.snapElement.empty() && scene.elements.count(step.snapElement) == 0)
    {
        Broken("a snap on an unknown element", step);
    }
    if (step.kind == ExampleStep::Activate && scene.views.count(step.word) == 0)
    {
        Broken("an unknown view activated", step);
    }
    if (step.kind == ExampleStep::Start && step.names.empty())
    {
        Broken("a tool without its category", step);
    }
    for (double number : {step.x, step.y, step.value})
    {
        if (!std::isfinite(number) || std::fabs(number) > 1e12)
        {
            Broken("a number that is not finite or out of range", step);
        }
    }
}

std::unique_ptr<ExampleScene> LoadScene()
{
    try
    {
        return ExampleSceneLoader::Load(QUIL_FUZZ_SCRIPT_SCENE);
    }
    catch (const ExampleFileError& error)
    {
        std::fprintf(stderr, "the shipped scene does not load: %s\n", error.what());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    platform::testing::ResetWorld();
    std::unique_ptr<ExampleScene> scene = LoadScene();
    const std::string path = fuzzsupport::WriteInputFile(data, size, ".script");
    std::vector<ExampleStep> steps;
    bool parsed = true;
    try
    {
        steps = ExampleScript::Load(path, *scene);
    }
    catch (const ExampleFileError&)
    {
        parsed = false;
    }
    if (parsed)
    {
        for (const ExampleStep& step : steps)
        {
            CheckStep(step, *scene);
        }
        if (steps.size() <= kRunSteps)
        {
            NullBuffer buffer;
            std::ostream out(&buffer);
            ExampleHost host(*scene, out);
            host.Run(steps);
        }
    }
    // The host announces that the document closes, then closes its views and the document.
    scene->scene->FireDocumentEvent(2);
    scene.reset();
    return 0;
}
