// Fuzzes the example host's scene file: the loader either refuses the input with its own error or gives a
// scene whose names all stand for live objects of its document, with a current view; the scene then
// closes as the host closes it.

#include "ExampleSceneLoader.h"
#include "FuzzInputFile.h"

#include "platform/testing/Scene.h"
#include "zorv/Model.h"
#include "zorv/Ui.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

namespace
{

[[noreturn]] void Broken(const char* what)
{
    std::fprintf(stderr, "scene file: %s\n", what);
    std::abort();
}

void CheckScene(const ExampleScene& scene)
{
    if (!scene.scene)
    {
        Broken("a loaded scene without its scene");
    }
    zorv::IDocument* document = scene.scene->GetDocument();
    std::set<int64_t> ids;
    for (const auto& [name, element] : scene.elements)
    {
        if (!element || document->GetElement(element->GetElementId()) != element)
        {
            Broken("a named element that the document does not hold");
        }
        if (!ids.insert(element->GetElementId().AsInt64()).second)
        {
            Broken("two names for one element");
        }
        if (scene.labels.count(element->GetElementId().AsInt64()) == 0)
        {
            Broken("an element without a label");
        }
    }
    if (scene.views.empty() || scene.views.count(scene.firstView) == 0)
    {
        Broken("no first view");
    }
    for (const auto& [name, view] : scene.views)
    {
        if (!view || !view->GetModelView() || scene.elements.count(name) != 0)
        {
            Broken("a view without its model view, or named like an element");
        }
    }
    if (zorv::IUiDocumentViewManager::Get()->GetCurrentUiView() != scene.views.at(scene.firstView))
    {
        Broken("the first view is not the current one");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    platform::testing::ResetWorld();
    const std::string path = fuzzsupport::WriteInputFile(data, size, ".scene");
    std::unique_ptr<ExampleScene> scene;
    try
    {
        scene = ExampleSceneLoader::Load(path);
    }
    catch (const ExampleFileError&)
    {
        return 0;
    }
    CheckScene(*scene);
    scene->scene->FireDocumentEvent(2);
    scene.reset();
    return 0;
}
