#pragma once
// Loads a plan scene from a text file. One element or view per line; '#' starts a comment.
//
//   view <name> plan|elevation|3d [scale <world-per-pixel>] [size <width> <height>] [target <x> <y>]
//   grid <name> <x1> <y1> <x2> <y2>
//   refplane <name> <x1> <y1> <x2> <y2>
//   wall <name> <x1> <y1> <x2> <y2> <thickness>
//   linkedwall <name> <x1> <y1> <x2> <y2> <thickness>
//   pipe|duct|cabletray <name> <x1> <y1> <x2> <y2>
//   arcpipe <name> <x1> <y1> <x2> <y2> <x-on-arc> <y-on-arc>
//   riser <name> <x> <y> <z-bottom> <z-top>
//   device|hvacdevice|electricaldevice <name> <x> <y> [dir <dx> <dy>] [host <name>]
//   pointfamily <name> <x> <y> [dir <dx> <dy>] [host <name>]
//
// Points are plan coordinates at height 0 (world units). The first view is the current one; a scene
// without a view gets a plan view with the default scale and size.

#include "platform/testing/Scene.h"

#include "zorv/Identity.h"
#include "zorv/Model.h"
#include "zorv/Ui.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A malformed input file: the message names the file and the line.
class ExampleFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// An element of the scene as the file gives it.
struct ExampleSceneElement
{
    // The file's kind word: "grid", "wall", "pipe", "riser", ...
    std::string kind;
    std::string name;
    zorv::IElement* element = nullptr;
};

struct ExampleScene
{
    std::unique_ptr<platform::testing::Scene> scene;
    std::map<std::string, zorv::IElement*> elements;
    // The elements in file order.
    std::vector<ExampleSceneElement> ordered;
    // Element id to "kind name", for printing.
    std::map<int64_t, std::string> labels;
    std::map<std::string, zorv::IUiView*> views;
    std::string firstView;
};

class ExampleSceneLoader
{
public:
    // Throws ExampleFileError for a file that cannot be read or a malformed line.
    static std::unique_ptr<ExampleScene> Load(const std::string& path);
};

// The text for a message: printable ASCII, at most 40 characters.
std::string Printable(const std::string& text);
// Splits a line into words, dropping a '#' comment.
std::vector<std::string> SplitExampleLine(const std::string& line);
// A number, or ExampleFileError with the location and what was expected.
double ParseExampleNumber(const std::string& word, const std::string& location, const char* what);
int ParseExampleInteger(const std::string& word, const std::string& location, const char* what);
