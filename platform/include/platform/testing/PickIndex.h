#pragma once
// The rectangle pick without the document's index, and what the index keeps: for tests that check the indexed
// pick against the plain one and for benchmarks.

#include "zorv/Model.h"
#include "zorv/OwnerPtr.h"
#include "zorv/Pick.h"

#include <cstddef>

namespace platform
{
namespace testing
{

// IPicker::PickByRectangle as a walk over every element of the document with each element's outlines computed
// afresh: the same hits in the same order and the same calls on the filter and the context.
zorv::OwnerPtr<zorv::IPickResult> PickByRectangleWithoutIndex(zorv::IRectPickContext* context);

struct PickIndexStatistics
{
    // Pickable elements held, with their outlines.
    std::size_t entries = 0;
    // Grids kept (one per pair of rectangle axes recently picked with).
    std::size_t grids = 0;
    // Memory held by the index, as allocated.
    std::size_t bytes = 0;
};

// The figures of the document's pick index, brought up to date first; zeros for a document of another host.
PickIndexStatistics GetPickIndexStatistics(zorv::IDocument* document);

} // namespace testing
} // namespace platform
