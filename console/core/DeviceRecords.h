#pragma once
// Every mirror the console keeps of the device's items, byte for byte as they cross the wire: the
// RDS and audio-processor records, and the four records the meter polls bring back. What spans
// every item (the console's state, the answer decoder) includes this header.
#include "console/core/meters/MeterRecords.h"
#include "console/core/processor/ProcessorRecords.h"
#include "console/core/rds/RdsRecords.h"

namespace msgset {

// Data bytes of an operation-01 answer of `type`: the size of the record that mirrors the item
// (the information record: up to 50, by family); 0 for types that carry none the console reads.
int AnswerDataSize(int type, int index = 0);

}  // namespace msgset
