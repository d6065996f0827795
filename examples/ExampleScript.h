#pragma once
// A script of steps against the manager, one per line; '#' starts a comment. A dimension is named by its
// index (#0, #1, ...) in the list printed after the previous step.
//
//   select [<element>...]               the user selects these elements (none: clears the selection)
//   start line|point|arc3|arccenter <category>
//                                       a drawing tool starts: Init with a new proxy in the active view;
//                                       categories pipe, duct, cabletray, device, hvacdevice,
//                                       electricaldevice, pointfamily
//   state <n>                           the tool sets the drive state (1, 2, 3 first, second, third point)
//   input on|off                        the tool enables or disables typed input on its proxy
//   move <x> <y> [snap <type> [on <element>]]
//                                       a mouse move, with a snap of that type code (on that element)
//   live <index> <value>                the user types a value: the editor raises ValueChanged
//   type <index> <value>                the user finishes an entry: the editor raises EnterFinished
//   key <digit> | key pad <digit> | key code <number>
//                                       a key: a main-keyboard digit, a keypad digit, or any key code
//   click <index> | click at <x> <y>    a click on a dimension's text, or on a point
//   view-event <type>                   the active view raises a UI-view event (3, 7, ...)
//   property <item-name>                the property panel raises an event for that item
//   camera                              the active view's camera changes
//   activate <view>                     that view becomes the current and active one
//   close-view                          the active view raises the UI-view event 7 and closes

#include "ExampleSceneLoader.h"

#include <string>
#include <vector>

struct ExampleStep
{
    enum Kind
    {
        Select,
        Start,
        State,
        Input,
        Move,
        Live,
        Type,
        Key,
        Click,
        ClickAt,
        ViewEvent,
        Property,
        Camera,
        Activate,
        CloseView
    };

    Kind kind = Select;
    int line = 0;
    std::string text;
    std::vector<std::string> names;
    std::string word;
    int number = 0;
    double x = 0.0;
    double y = 0.0;
    double value = 0.0;
    bool hasSnap = false;
    int snapType = 0;
    std::string snapElement;
};

class ExampleScript
{
public:
    // Throws ExampleFileError for a file that cannot be read or a malformed line; element and view names
    // must be those of the scene.
    static std::vector<ExampleStep> Load(const std::string& path, const ExampleScene& scene);
};
