/*
 * Turns an XML file into a flat list of records by loading it, selecting the record nodes with one
 * XPath query and copying three attributes from each.
 */
#include "references/BraskBehaviorConfigReader.h"

#include <pugixml.hpp>

namespace
{

const wchar_t* const RecordPath = L"ConfigRoot/ConfigRecord";
const wchar_t* const TypeAttribute = L"type";
const wchar_t* const NameAttribute = L"name";
const wchar_t* const ValueAttribute = L"value";

// The library is built for narrow (UTF-8) strings: wide names are converted on the way in.
std::wstring ReadStringAttribute(const pugi::xml_node& node, const wchar_t* attributeName)
{
    const pugi::xml_attribute attribute = node.attribute(pugi::as_utf8(attributeName).c_str());
    return pugi::as_wide(attribute.as_string(""));
}

// A missing attribute yields 0, so a caller cannot tell it from a written 0; for a strategy mask
// both mean that no bit is set.
int ReadIntAttribute(const pugi::xml_node& node, const wchar_t* attributeName)
{
    return node.attribute(pugi::as_utf8(attributeName).c_str()).as_int(0);
}

} // namespace

namespace brask
{

bool BraskBehaviorConfigReader::ReadRecords(const std::wstring& path,
                                            std::vector<BraskBehaviorConfigRecord>& records)
{
    // Clearing comes before loading, so a failed load cannot leave records of an earlier call in
    // the caller's vector.
    records.clear();
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_file(path.c_str(), pugi::parse_default, pugi::encoding_auto);
    if (!result)
    {
        return false;
    }

    // A well-formed file without matching nodes gives an empty set, and the method still returns
    // true.
    const pugi::xpath_node_set nodes = document.select_nodes(pugi::as_utf8(RecordPath).c_str());
    for (const pugi::xpath_node& xpathNode : nodes)
    {
        const pugi::xml_node node = xpathNode.node();
        BraskBehaviorConfigRecord record;
        record.type = ReadStringAttribute(node, TypeAttribute);
        record.name = ReadStringAttribute(node, NameAttribute);
        record.value = ReadIntAttribute(node, ValueAttribute);
        records.push_back(record);
    }
    return true;
}

} // namespace brask
