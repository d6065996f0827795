#pragma once
// The owner of a graphics node: an element that is told when one of its nodes changes in place (moved or
// shown or hidden through a pointer held elsewhere), so that it counts as a change of the element.

namespace zorv
{
class IGraphicsNode;
} // namespace zorv

namespace platform
{
namespace memory
{

class GraphicsNodeOwner
{
public:
    virtual void OnGraphicsNodeChanged() = 0;

protected:
    ~GraphicsNodeOwner() = default;
};

// Sets (or, with null, clears) the owner of a node made by this host; false for a null or foreign node.
bool SetGraphicsNodeOwner(const zorv::IGraphicsNode* node, GraphicsNodeOwner* owner);

} // namespace memory
} // namespace platform
