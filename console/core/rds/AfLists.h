#pragma once
// The console's 24 AF lists (`AfLists`, as the operator edits them) and their compact copy
// (`AfListsCompact`: the non-empty lists moved to the front, then empty lists), which a full
// write sends; emptying a list, counting its entries, and the 27 bytes a write sends.
#include <QByteArray>
#include <QString>

#include <array>

#include "console/core/rds/RdsRecords.h"

using TAfLists = std::array<TAfListRecord, kAfListCount>;

// Empties a list: every slot the filler, count code 224, the list's and every slot's name empty.
void ClearAfList(TAfListRecord& list);
// Empties the codes only: count code 224, every slot the filler; the names stay.
void ClearAfCodes(TAfListRecord& list);
// The number of slots that do not hold the filler (other values read from a device count too).
int AfEntryCount(const TAfListItem& list);

// What the AF validation found.
struct TAfValidation {
  bool Moved = false;   // an empty list stood before a non-empty one
  bool Has875 = false;  // some list holds code 0 (87.5 MHz)
};
// The AF validation's work on the lists: every list's count code recounted, then `compact`
// rebuilt from `lists` (non-empty lists in their order, names included, then empty lists).
TAfValidation RecountAndCompactAfLists(TAfLists& lists, TAfLists& compact);

// The check byte worked out into the list, then its 27 bytes: the block of an AF list write.
QByteArray AfListWriteBlock(TAfListRecord& list);

// A list or slot name as the record keeps it: 8-bit characters, cut to 255.
QByteArray AfNameBytes(const QString& name);
