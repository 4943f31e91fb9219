#pragma once

#include "interchange/ImportedFacts.h"
#include "interchange/XmlInput.h"

class QXmlStreamReader;

// The two readers. Each starts with the reader on the root element's start and reads up to its
// end; the caller checks the rest of the document and the reader's error.
namespace velmora::Readers {

ImportedFacts readPad(QXmlStreamReader &reader, const XmlInput::Text &text);
ImportedFacts readAppStream(QXmlStreamReader &reader, const XmlInput::Text &text);

} // namespace velmora::Readers
