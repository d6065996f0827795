#pragma once
// The indexed rectangle pick against the walk over every element: a filter that records every call (and
// refuses some elements and nodes by a rule of their ids), what a pick answers, and their comparison.

#include "platform/testing/PickIndex.h"
#include "zorv/Graphics.h"
#include "zorv/Identity.h"
#include "zorv/Math.h"
#include "zorv/Model.h"
#include "zorv/Pick.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace pickoracle
{

using zorv::Coordinate3d;
using zorv::ElementId;
using zorv::Vector3d;

// Records every call in order; refuses some elements and some face nodes by a rule of their ids.
class RecordingFilter final : public zorv::IPickFilter
{
public:
    explicit RecordingFilter(int64_t salt) : m_salt(salt) {}

    bool AllowElement(const ElementId& id) override
    {
        calls.push_back("element " + std::to_string(id.AsInt64()));
        return (id.AsInt64() * 7 + m_salt) % 11 != 0;
    }
    bool AllowGraphicsNode(const zorv::IGraphicsNodeReference& nodeReference) override
    {
        const zorv::IGraphicsNode* node = nodeReference.GetGraphicsNode();
        std::ostringstream text;
        text << "node " << nodeReference.GetElementId().AsInt64() << " " << node;
        calls.push_back(text.str());
        return !(node && node->GetNodeType() == zorv::IGraphicsNode::BRepFaceNodeType &&
                 (nodeReference.GetElementId().AsInt64() + m_salt) % 3 == 0);
    }
    bool SetPickTargetOption(zorv::IPickTarget* target) override
    {
        calls.push_back("target");
        if (target)
        {
            target->EnableTargetB();
        }
        return true;
    }

    std::vector<std::string> calls;

private:
    int64_t m_salt;
};

struct Outcome
{
    bool null = true;
    bool empty = true;
    std::size_t picks = 0;
    // Element id and node of every reference, in order.
    std::vector<std::string> references;
    std::vector<std::string> calls;
};

inline Outcome Pick(zorv::IDocument* document, const Vector3d& corner1, const Vector3d& corner2,
                    const Coordinate3d& frame, int64_t salt, bool indexed)
{
    RecordingFilter filter(salt);
    zorv::OwnerPtr<zorv::IRectPickContext> context = zorv::IRectPickContext::Create();
    context->SetDocument(document);
    context->SetRectangle(corner2, corner1, frame);
    context->SetPickOption(true);
    context->SetPickFilter(&filter);
    zorv::OwnerPtr<zorv::IPickResult> result =
        indexed ? zorv::IPicker::PickByRectangle(context.get())
                : platform::testing::PickByRectangleWithoutIndex(context.get());
    Outcome outcome;
    outcome.null = !result;
    if (result)
    {
        outcome.empty = result->IsEmpty();
        outcome.picks = result->GetAllPicks().size();
        for (const auto& pick : result->GetAllPicks())
        {
            for (const auto& reference : pick->GetGraphicsNodeReferences())
            {
                std::ostringstream text;
                text << reference->GetElementId().AsInt64() << " " << reference->GetGraphicsNode();
                outcome.references.push_back(text.str());
            }
        }
    }
    outcome.calls = filter.calls;
    return outcome;
}

inline void ExpectSame(const Outcome& indexed, const Outcome& plain)
{
    EXPECT_EQ(indexed.null, plain.null);
    EXPECT_EQ(indexed.empty, plain.empty);
    EXPECT_EQ(indexed.picks, plain.picks);
    EXPECT_EQ(indexed.references, plain.references);
    EXPECT_EQ(indexed.calls, plain.calls);
}

} // namespace pickoracle
