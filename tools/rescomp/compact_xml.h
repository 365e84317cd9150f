#ifndef URX_TOOLS_RESCOMP_COMPACT_XML_H_
#define URX_TOOLS_RESCOMP_COMPACT_XML_H_

#include <stdint.h>
#include <string>
#include <vector>
#include "dictionary.h"

// Converts one XML document into the compact stream: per element a count
// byte (0..254 attributes), the tag reference, name/value references in
// document order, the children, and the end byte 255. References are
// unsigned LEB128 offsets into the dictionary. Prefixed names such as
// "ui:for" are kept as written (no namespace processing).
// Returns false, with a message in error, for a document the compact form
// cannot hold: malformed XML, text content, more than 254 attributes.
bool compile_xml(const std::string &path, const std::string &text, Dictionary &dict,
                 std::vector<uint8_t> &stream, std::string &error);

// Appends the LEB128 form of value.
void append_reference(std::vector<uint8_t> &stream, size_t value);

#endif // URX_TOOLS_RESCOMP_COMPACT_XML_H_
