#pragma once
// Every mirror the console keeps of the device's items, byte for byte as they cross the wire: the
// RDS and audio-processor records, and the four records the meter polls bring back. What spans
// every item (the console's state) includes this header.
#include "console/MeterRecords.h"
#include "console/ProcessorRecords.h"
#include "console/RdsRecords.h"
