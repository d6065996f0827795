/*
 * Copies what a temporary dimension shows into a record and builds its printed line, so that later
 * output needs the record alone.
 */
#include "ExampleSnapshot.h"

void ExampleDimensionRecord::ReadGeometry(const quil::ITemporaryDimension& dimension,
                                          const zorv::IModelView* modelView)
{
    frames.clear();
    for (int i = 0; i < dimension.GetReferenceCount(); ++i)
    {
        const quil::ITemporaryDimensionReference* reference = dimension.GetReference(i);
        // A missing reference or view still adds a default frame, so frames[i] stays the frame of
        // reference i.
        frames.push_back(reference && modelView ? reference->GetCoordinate(modelView) : zorv::Coordinate3d());
    }
    textFrame = dimension.GetTextCoordinate();
    hasLine = false;
    if (auto* length = zorv::Query<const quil::ITemporaryLengthDimension>(&dimension))
    {
        // When hasLine stays false, the grips may be stale and must not be read.
        hasLine = length->GetGripPositions(grips[0], grips[1], grips[2], grips[3]);
    }
}

std::string ExampleDimensionRecord::Mark() const
{
    // Tested first, so a dimension both unlisted and invalid is marked as not listed.
    if (!listed)
    {
        return "[not listed: left in the document]";
    }
    if (!valid)
    {
        return "[invalid: not displayed]";
    }
    return std::string();
}

std::string ExampleDimensionRecord::PrintedLine() const
{
    std::string line = "#" + std::to_string(index) + " ";
    if (!owner.empty())
    {
        line += owner + " ";
    }
    line += kind + " " + valueText + ":";
    for (std::size_t i = 0; i < ends.size(); ++i)
    {
        line += (i == 0 ? " " : " | ") + ends[i];
    }
    const std::string mark = Mark();
    if (!mark.empty())
    {
        line += "  " + mark;
    }
    return line;
}
