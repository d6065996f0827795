// The example host: loads a plan scene, runs a script of steps against the temporary-dimension manager and
// prints what the document holds after each step.
//
//   example_host <scene-file> <script-file>
//
// The formats are described in ExampleSceneLoader.h and ExampleScript.h, and in README.md beside them.

#include "ExampleHost.h"
#include "ExampleSceneLoader.h"
#include "ExampleScript.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: example_host <scene-file> <script-file>\n";
        return 2;
    }
    try
    {
        std::unique_ptr<ExampleScene> scene = ExampleSceneLoader::Load(argv[1]);
        const std::vector<ExampleStep> steps = ExampleScript::Load(argv[2], *scene);
        {
            ExampleHost host(*scene, std::cout);
            host.Run(steps);
        }
        // The host announces that the document closes, then closes its views and the document.
        scene->scene->FireDocumentEvent(2);
        scene.reset();
    }
    catch (const ExampleFileError& error)
    {
        std::cerr << "example_host: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
