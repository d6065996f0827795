// The example host: loads a plan scene, runs a script of steps against the temporary-dimension manager and
// prints what the document holds after each step; with --svg it also draws the scene and every step.
//
//   example_host <scene-file> <script-file> [--svg <dir>]
//
// The formats are described in ExampleSceneLoader.h and ExampleScript.h, and in README.md beside them.

#include "ExampleHost.h"
#include "ExamplePageWriter.h"
#include "ExampleSceneLoader.h"
#include "ExampleScript.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> files;
    std::string pictureDirectory;
    bool usage = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--svg" && i + 1 < argc && pictureDirectory.empty())
        {
            pictureDirectory = argv[++i];
            usage = usage || pictureDirectory.empty();
        }
        else if (argument.rfind("--", 0) == 0)
        {
            usage = true;
        }
        else
        {
            files.push_back(argument);
        }
    }
    if (usage || files.size() != 2)
    {
        std::cerr << "usage: example_host <scene-file> <script-file> [--svg <dir>]\n";
        return 2;
    }
    try
    {
        std::unique_ptr<ExampleScene> scene = ExampleSceneLoader::Load(files[0]);
        const std::vector<ExampleStep> steps = ExampleScript::Load(files[1], *scene);
        std::unique_ptr<ExamplePictureFolder> pictures;
        if (!pictureDirectory.empty())
        {
            const std::string title = std::filesystem::path(files[1]).filename().string() + " on " +
                                      std::filesystem::path(files[0]).filename().string();
            pictures = std::make_unique<ExamplePictureFolder>(pictureDirectory, title);
        }
        {
            ExampleHost host(*scene, std::cout, pictures.get());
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
